#pragma once
// An OLE2 compound file (the container of an .xls, and of an .xlsx that Excel
// or LibreOffice saved with a password): its directory, read far enough to
// name its streams and to know that its structure holds together before freexl
// reads it (freexl trusts a directory entry's name length and reads past its
// buffer when it is damaged), and one stream's bytes. Every sector index, chain
// and size is checked against the file: a chain that loops or leaves the file
// is damaged.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlsx {

// The names of the directory's entries (characters outside ASCII as '?'), or
// nothing when the header, the sector chains or an entry is damaged.
std::optional<std::vector<std::string>> compoundFileEntries(std::string_view bytes);

// The bytes of the first stream named `name` (ASCII, matched ignoring case, as
// Office does), from the sectors or the mini stream as its size says; nothing
// when there is none or anything on its way is damaged.
std::optional<std::string> compoundFileStream(std::string_view bytes, std::string_view name);

// An Office-encrypted package: an OLE2 file holding EncryptionInfo and
// EncryptedPackage, which is what a password-protected .xlsx is on disk.
bool isEncryptedPackage(const std::vector<std::string>& entries);

} // namespace xlsx
