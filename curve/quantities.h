#pragma once
// The quantities a run takes, in one table: each one's symbol, what it is,
// the Chinese names and the units a bench heads its column with, and the
// option that gives it for the whole run.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/correction.h"
#include "run_options.h"

namespace curve {

// The inputs a column can give, in this order everywhere: the u_ ones are the
// standard uncertainties of t ... Me.
// clang-format off
enum class Quantity {
    engine, t, P, Pw, r, Vh, n, Gf, Pe, Me, td, tw, phi, be,
    u_t, u_P, u_Pw, u_r, u_Vh, u_n, u_Gf, u_Pe, u_Me
};
// clang-format on
inline constexpr std::size_t kQuantities = 23;
inline constexpr std::size_t kUncertainties = 9;
inline constexpr Quantity kFirstUncertainty = Quantity::u_t;

std::string_view symbolOf(Quantity quantity);
std::optional<Quantity> quantityNamed(std::string_view symbol); // exactly as symbolOf writes it

// How people head a quantity's column: the symbol (a single letter in its own
// case, longer ones in any case), the Chinese names (the window's captions
// without symbol and colon among them), and the units that may follow.
struct QuantityInfo {
    Quantity quantity;
    std::string_view symbol;
    std::string_view what; // for messages, marked for the catalogue
    std::initializer_list<std::string_view> chinese;
    std::initializer_list<std::string_view> units; // none: no unit is right
};
// In the order of Quantity.
std::span<const QuantityInfo> quantityTable();
const QuantityInfo& infoOf(Quantity quantity);

inline bool isUncertainty(Quantity quantity) {
    return quantity >= kFirstUncertainty;
}
// u_t for t, ... u_Me for Me.
inline Quantity uncertaintyOf(Quantity quantity) {
    return static_cast<Quantity>(static_cast<std::size_t>(quantity) - 1 +
                                 static_cast<std::size_t>(kFirstUncertainty));
}
// 0 for u_t ... 8 for u_Me.
inline std::size_t uncertaintyIndex(Quantity quantity) {
    return static_cast<std::size_t>(quantity) - static_cast<std::size_t>(kFirstUncertainty);
}

// --t for t, --u-t for u_t.
std::string optionName(std::string_view symbol);

// The option that gives `quantity` for the whole run (--t ... --u-Me), if there is one.
const std::optional<std::string>* runOption(const RunOptions& options, Quantity quantity);
std::optional<std::string>* runOption(RunOptions& options, Quantity quantity);

// "gasoline"/"diesel" (any case) or 汽油机/柴油机, spaces around allowed.
std::optional<calc::Engine> engineNamed(std::string_view name);

} // namespace curve
