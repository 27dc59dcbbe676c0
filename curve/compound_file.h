#pragma once
// An OLE2 compound file's directory (the container of an .xls, and of an
// .xlsx that Excel or LibreOffice saved with a password), read far enough to
// name its streams and to know that its structure holds together before freexl
// reads it: freexl trusts a directory entry's name length and reads past its
// buffer when it is damaged.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlsx {

// The names of the directory's entries (characters outside ASCII as '?'), or
// nothing when the header, the sector chains or an entry is damaged.
std::optional<std::vector<std::string>> compoundFileEntries(std::string_view bytes);

// An Office-encrypted package: an OLE2 file holding EncryptionInfo and
// EncryptedPackage, which is what a password-protected .xlsx is on disk.
bool isEncryptedPackage(const std::vector<std::string>& entries);

} // namespace xlsx
