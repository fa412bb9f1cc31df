#pragma once
// The texts a search and a sort by column compare: A-Z folded to a-z, and
// each UTF-16 code unit written as the UTF-8 bytes of its value (a lone
// surrogate as the three bytes of its own value). For the ASCII most URLs
// and titles are, that is half the memory of the UTF-16 text and half the
// bytes a keystroke's search reads. The answers are those of the UTF-16
// text: the bytes of one code unit never begin inside another's, so a folded
// key occurs in a folded text exactly where its code units occur in the
// text's, and folded texts compare byte by byte (unsigned, as string_view
// does) in the order of their code units.
#include <string>
#include <string_view>

#include "model/CompactText.h"

void AppendFolded(std::string& folded, std::wstring_view text);
inline void AppendFolded(std::string& folded, const std::wstring& text) {
    AppendFolded(folded, std::wstring_view(text));
}
// A kept title or stamp: plain ASCII is folded from its bytes.
void AppendFolded(std::string& folded, const CompactText& text);
std::string FoldedText(std::wstring_view text);

// Whether `key` occurs in `text`, both folded. Sixteen places are tried at a
// time, by the key's first and last byte, before any is compared in full; a
// keystroke searches every URL and title of the catalogue. An empty key
// occurs everywhere.
bool ContainsFoldedKey(std::string_view text, std::string_view key);
