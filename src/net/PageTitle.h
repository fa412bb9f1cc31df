#pragma once
#include <string>

// The text of the page's first title element: found in any letter case,
// trimmed of surrounding blanks, decoded as UTF-8 (as Windows-1252 when the
// bytes are not UTF-8, as older pages send Latin-1), with the common
// character references replaced and control characters taken out (a tab
// becomes a space; line breaks stay). Empty when there is no complete title
// element in the bytes.
std::wstring ExtractPageTitle(const std::string& bytes);
