// SPDX-License-Identifier: MIT
// Eight bytes of text as one 64-bit word, the first byte lowest on every
// machine, so that the scanner and the result format can test, join and
// move eight characters in a few instructions.
#ifndef TARNVELK_TEXT_WORDS_H
#define TARNVELK_TEXT_WORDS_H

#include <bit>
#include <cstdint>
#include <cstring>

namespace tarnvelk {

// A word in a little-endian machine's byte order, from the machine's own.
inline std::uint64_t in_little_endian(std::uint64_t w)
{
	if constexpr (std::endian::native == std::endian::big) {
		std::uint64_t reversed = 0;
		for (int i = 0; i < 8; i++, w >>= 8U)
			reversed = reversed << 8U | (w & 0xFFU);
		return reversed;
	}
	return w;
}

inline std::uint64_t eight_bytes_at(const char *p)
{
	std::uint64_t w = 0;
	std::memcpy(&w, p, sizeof w);
	return in_little_endian(w);
}

inline void put_eight_bytes(char *p, std::uint64_t w)
{
	w = in_little_endian(w);
	std::memcpy(p, &w, sizeof w);
}

// The byte b in each of the eight places.
constexpr std::uint64_t each_byte(std::uint64_t b)
{
	return b * 0x0101010101010101U;
}

// The first n (0 to 8) bytes of a word.
inline std::uint64_t first_bytes(int n)
{
	return n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8U * static_cast<unsigned>(n))) - 1;
}

} // namespace tarnvelk

#endif
