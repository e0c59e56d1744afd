#pragma once

#include <cstddef>
#include <string>

namespace quorvel::strings {

// Gives `text` exactly `size` characters: those it had stay, new ones are left unwritten for the
// caller to fill at once, so a large buffer is not zeroed only to be overwritten.
//
// The count handed to resize_and_overwrite's operation is not the one asked for: g++ 12's library
// hands it the new capacity when the string grows (asked for 248 on a capacity of 224, it hands
// 448), and a string whose operation returns that count ends up with stray bytes at its end. The
// operation here returns the size asked for, never the one it is handed.
inline void resizeUnwritten(std::string& text, std::size_t size) {
    text.resize_and_overwrite(size, [size](char*, std::size_t) { return size; });
}

}  // namespace quorvel::strings
