#pragma once
// The quantities a run takes, in one table: each one's symbol, what it is,
// the Chinese names and the units a bench heads its column with, whether the
// whole run may be given it as an option (a site condition, or the standard
// uncertainty of another quantity), and the words both programs build their
// option, help line and panel row from. A new quantity is a new row.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/correction.h"

namespace curve {

// The inputs a column can give, in this order everywhere: the u_ ones, last,
// are the standard uncertainties of t ... Me. A new quantity is a name here
// and a row of the table (quantityTable), in the same place.
// clang-format off
enum class Quantity {
    engine, t, P, Pw, r, Vh, n, Gf, Pe, Me, td, tw, phi, be,
    u_t, u_P, u_Pw, u_r, u_Vh, u_n, u_Gf, u_Pe, u_Me
};
// clang-format on
inline constexpr Quantity kFirstUncertainty = Quantity::u_t;
inline constexpr std::size_t kQuantities = static_cast<std::size_t>(Quantity::u_Me) + 1;
inline constexpr std::size_t kUncertainties =
    kQuantities - static_cast<std::size_t>(kFirstUncertainty);

// One value for each quantity, indexed by it.
template <class T> struct ByQuantity {
    std::array<T, kQuantities> items{};

    T& operator[](Quantity q) { return items[static_cast<std::size_t>(q)]; }
    const T& operator[](Quantity q) const { return items[static_cast<std::size_t>(q)]; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    bool operator==(const ByQuantity&) const = default;
};

// What a quantity is to a run beside its column.
enum class Role {
    engine,      // the engine type: --engine, a choice rather than a number
    data,        // a column only
    condition,   // also given for the whole run by its option (--t ...)
    uncertainty, // the standard uncertainty of `of`, also by its option (--u-t ...)
};

// How people head a quantity's column: the symbol (a single letter in its own
// case, longer ones in any case), the Chinese names (the window's captions
// without symbol and colon among them), and the units that may follow.
struct QuantityInfo {
    Quantity quantity;
    std::string_view symbol;
    std::string_view what; // for messages, marked for the catalogue
    std::initializer_list<std::string_view> chinese;
    std::initializer_list<std::string_view> units; // none: no unit is right; the first is shown
    Role role;
    // The panel's caption, with its shortcut (context "curveui::SettingsPanel");
    // an uncertainty's is made from its quantity's symbol.
    const char* caption;
    // A condition's help line on the command line (context "batch"); an
    // uncertainty's is made from its quantity's symbol and unit.
    const char* help = nullptr;
    Quantity of = Quantity::engine; // the quantity an uncertainty is of
};
// In the order of Quantity.
std::span<const QuantityInfo> quantityTable();
const QuantityInfo& infoOf(Quantity quantity);

std::string_view symbolOf(Quantity quantity);
std::optional<Quantity> quantityNamed(std::string_view symbol); // exactly as symbolOf writes it

// The unit a quantity's value is written in (its first), or none.
std::string_view unitOf(Quantity quantity);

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

// Whether the whole run may be given a value of `quantity` by an option (a
// condition or an uncertainty; the engine has its own).
bool hasRunOption(Quantity quantity);

// --t for t, --u-t for u_t.
std::string optionName(std::string_view symbol);
inline std::string optionName(Quantity quantity) {
    return optionName(symbolOf(quantity));
}

// "gasoline"/"diesel" (any case) or 汽油机/柴油机, spaces around allowed.
std::optional<calc::Engine> engineNamed(std::string_view name);
// "gasoline" or "diesel", as the option takes it.
std::string_view engineOptionName(calc::Engine engine);

} // namespace curve
