#pragma once
// FITS samples: big-endian bytes to reals and back, in whole runs over memory.
//
// Reals decode to exactly the value that sign, exponent and fraction give. The largest
// single-precision exponent is an ordinary one (s * 2^128 * (1 + f)), so every 32-bit pattern
// is a finite value, and encoding gives those patterns back: a single-precision file read and
// written again keeps its bits.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tolmek::fits {

enum class SampleKind : uint8_t {
  kInt16,        // signed 16-bit
  kInt16Offset,  // signed 16-bit plus 32768 (BZERO 32768 with BSCALE 1: the unsigned type)
  kUnsigned16,   // unsigned 16-bit (the DAO variant)
  kInt32,
  kReal32,
  kReal64,
};

constexpr int SampleBytes(SampleKind k) {
  return k == SampleKind::kReal64 ? 8 : (k == SampleKind::kInt32 || k == SampleKind::kReal32) ? 4 : 2;
}

inline uint32_t Load32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
inline uint64_t Load64(const unsigned char* p) { return uint64_t{Load32(p)} << 32 | Load32(p + 4); }
// Stores of whole words, most significant byte first.
inline void Store32(unsigned char* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little)
    v = v >> 24 | (v >> 8 & 0xFF00u) | (v << 8 & 0xFF0000u) | v << 24;
  std::memcpy(p, &v, 4);
}
inline void Store16(unsigned char* p, uint16_t v) {
  if constexpr (std::endian::native == std::endian::little) v = static_cast<uint16_t>(v >> 8 | v << 8);
  std::memcpy(p, &v, 2);
}

inline double DecodeReal32(uint32_t bits) {
  if ((bits & 0x7F800000u) != 0x7F800000u) return std::bit_cast<float>(bits);
  double v = (1.0 + (bits & 0x007FFFFFu) * 0x1p-23) * 0x1p128;
  return (bits & 0x80000000u) ? -v : v;
}

// True for a 64-bit pattern whose exponent is 2047, which has no finite value.
inline bool IsOverflowReal64(uint64_t bits) { return (bits & 0x7FF0000000000000u) == 0x7FF0000000000000u; }

// The nearest single-precision pattern to v, ties to even, with exponent 255 available for
// magnitudes from 2^128 on. False for NaN, infinities and magnitudes that round to 2^129 or more.
inline bool EncodeReal32(double v, uint32_t& bits) {
  uint32_t b = std::bit_cast<uint32_t>(static_cast<float>(v));
  if ((b & 0x7F800000u) != 0x7F800000u) {
    bits = b;
    return true;
  }
  if (!std::isfinite(v)) return false;
  // Halving is exact and rounds like v would with one exponent more; then add that exponent.
  uint32_t h = std::bit_cast<uint32_t>(static_cast<float>(v * 0.5));
  if ((h & 0x7F800000u) == 0x7F800000u) return false;
  bits = h + 0x00800000u;
  return true;
}

// Decodes n samples from src into dst and returns the largest (-infinity when n is 0).
double DecodeSamples(SampleKind kind, const unsigned char* src, size_t n, double* dst);
// Applies the file's scaling, v = scale * v + zero, to n decoded samples in place (the product
// rounded, then the sum, as two steps) and returns the largest (-infinity when n is 0).
double ScaleSamples(double* v, size_t n, double scale, double zero);
// Index of the first 64-bit sample whose exponent is 2047; n when there is none.
size_t FirstOverflowReal64(const unsigned char* src, size_t n);
// The smallest of `start` and the n values (decoded samples are never NaN).
double SmallestOf(const double* v, size_t n, double start);

// Why an encoding stopped.
enum class EncodeStop : uint8_t {
  kNone,
  kNotFinite,   // NaN or infinite
  kAbove65535,  // type 16 with the 65535 limit asked for: a value above 65535
  kOutOfRange,  // the type cannot hold the value
};
struct EncodeResult {
  EncodeStop stop = EncodeStop::kNone;
  size_t index = 0;  // the sample that stopped it
};

// Encodes n reals as the data-type code (16, 17, 32 or -32) into dst, |BITPIX|/8 bytes each,
// integers rounded to nearest, halves to even. Stops at the first value the type cannot hold.
// With limit65535, type 16 tests "above 65535" first, as the 1-D save does.
EncodeResult EncodeSamples(int code, const double* src, size_t n, unsigned char* dst, bool limit65535);

}  // namespace tolmek::fits
