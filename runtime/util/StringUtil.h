// Small text helpers for table texts: upper-casing, prefixes, the "-" placeholder, in-place replacement, strided search, cut UTF-8 copies.
#pragma once

#include <cstddef>
#include <cstdint>

// Upper-cases ASCII letters in place, byte by byte: a Shift-JIS trail byte in
// a..z changes too, so keys compared after this must both have passed through it.
void StrToUpper(char* text);

// The rest of text after prefix, or null: null when either is missing, when
// the prefix is not shorter than the text, or when the text does not start
// with it; the text itself for an empty prefix.
const char* SkipPrefix(const char* text, const char* prefix);

// Null for a missing text, an empty one or exactly "-" (the tables' "none").
const char* NullIfDash(const char* text);

// Replaces every occurrence of pattern in place, left to right, resuming after
// each replacement. Only replacements no longer than the pattern (and the text)
// are done, so the text never grows; otherwise nothing changes.
void ReplaceString(char* text, const char* pattern, const char* replacement);

// Index of the first of count 32-bit values, stride bytes apart, equal to value; -1 when none.
int FindInt32Strided(const void* array, int count, int stride, int32_t value);

// atoi without its undefined behaviour on overflow: the decimal value at the
// start of text (leading blanks and a sign allowed) wrapped to 32 bits; 0 when none.
int32_t ParseInt32(const char* text);

// Copies a UTF-8 text into out, cut to at most size - 1 bytes without splitting
// a character, and always terminated (nothing for size 0; "" for a null text).
// Returns the bytes copied.
size_t CopyUtf8(char* out, size_t size, const char* text);
