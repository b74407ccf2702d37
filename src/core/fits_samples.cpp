#include "core/fits_samples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace tolmek::fits {

// The sample loops stream through memory; where the processor has wider vectors they are built
// for them as well, and the loader picks the version that fits the machine.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TOLMEK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TOLMEK_VECTOR_CLONES
#endif

namespace {

// Integers: the largest is kept in the integer domain, where the comparison vectorises.
template <typename Int, size_t kWidth, typename Decode>
[[gnu::always_inline]] inline double DecodeIntegers(const unsigned char* src, size_t n, double* dst, Decode decode) {
  Int top = std::numeric_limits<Int>::lowest();
  for (size_t i = 0; i < n; ++i, src += kWidth) {
    const Int v = decode(src);
    dst[i] = v;
    top = v > top ? v : top;
  }
  return n ? static_cast<double>(top) : -HUGE_VAL;
}

// Reals: four running maxima, so that the comparisons do not wait on one another.
template <size_t kWidth, typename Decode>
[[gnu::always_inline]] inline double DecodeReals(const unsigned char* src, size_t n, double* dst, Decode decode) {
  double m0 = -HUGE_VAL, m1 = -HUGE_VAL, m2 = -HUGE_VAL, m3 = -HUGE_VAL;
  size_t i = 0;
  for (; i + 4 <= n; i += 4, src += 4 * kWidth) {
    const double v0 = decode(src), v1 = decode(src + kWidth), v2 = decode(src + 2 * kWidth),
                 v3 = decode(src + 3 * kWidth);
    dst[i] = v0;
    dst[i + 1] = v1;
    dst[i + 2] = v2;
    dst[i + 3] = v3;
    m0 = v0 > m0 ? v0 : m0;
    m1 = v1 > m1 ? v1 : m1;
    m2 = v2 > m2 ? v2 : m2;
    m3 = v3 > m3 ? v3 : m3;
  }
  for (; i < n; ++i, src += kWidth) {
    const double v = decode(src);
    dst[i] = v;
    m0 = v > m0 ? v : m0;
  }
  m0 = m1 > m0 ? m1 : m0;
  m2 = m3 > m2 ? m3 : m2;
  return m2 > m0 ? m2 : m0;
}

}  // namespace

TOLMEK_VECTOR_CLONES double DecodeSamples(SampleKind kind, const unsigned char* src, size_t n, double* dst) {
  switch (kind) {
    case SampleKind::kInt16:
      return DecodeIntegers<int16_t, 2>(src, n, dst, [](const unsigned char* p) {
        return static_cast<int16_t>(p[0] << 8 | p[1]);
      });
    case SampleKind::kInt16Offset:
      // The signed value plus 32768 is the pattern with its top bit flipped, read unsigned.
      return DecodeIntegers<uint16_t, 2>(src, n, dst, [](const unsigned char* p) {
        return static_cast<uint16_t>((p[0] ^ 0x80) << 8 | p[1]);
      });
    case SampleKind::kUnsigned16:
      return DecodeIntegers<uint16_t, 2>(src, n, dst, [](const unsigned char* p) {
        return static_cast<uint16_t>(p[0] << 8 | p[1]);
      });
    case SampleKind::kInt32:
      return DecodeIntegers<int32_t, 4>(src, n, dst, [](const unsigned char* p) {
        return static_cast<int32_t>(Load32(p));
      });
    case SampleKind::kReal32:
      return DecodeReals<4>(src, n, dst, [](const unsigned char* p) { return DecodeReal32(Load32(p)); });
    case SampleKind::kReal64:
      return DecodeReals<8>(src, n, dst, [](const unsigned char* p) { return std::bit_cast<double>(Load64(p)); });
  }
  return -HUGE_VAL;
}

TOLMEK_VECTOR_CLONES double ScaleSamples(double* v, size_t n, double scale, double zero) {
  double top = -HUGE_VAL;
  for (size_t i = 0; i < n; ++i) {
    const double s = scale * v[i] + zero;
    v[i] = s;
    top = s > top ? s : top;
  }
  return top;
}

TOLMEK_VECTOR_CLONES size_t FirstOverflowReal64(const unsigned char* src, size_t n) {
  // The exponent is the low 7 bits of the first byte and the high 4 of the second. Masked, it
  // reaches the next bit up when the one is added that completes it: that bit flags a block.
  constexpr bool little = std::endian::native == std::endian::little;
  constexpr uint64_t mask = little ? 0xF07Fu : 0x7FF0000000000000u;
  constexpr uint64_t fill = little ? 0x0F81u : 0x0010000000000000u;
  constexpr uint64_t flag = little ? 0x10000u : 0x8000000000000000u;
  constexpr size_t kBlock = 512;
  for (size_t start = 0; start < n; start += kBlock) {
    size_t end = std::min(n, start + kBlock);
    uint64_t seen = 0;
    for (size_t i = start; i < end; ++i) {
      uint64_t w;
      std::memcpy(&w, src + 8 * i, 8);
      seen |= (w & mask) + fill;
    }
    if (seen & flag)
      for (size_t i = start; i < end; ++i)
        if (IsOverflowReal64(Load64(src + 8 * i))) return i;
  }
  return n;
}

double SmallestOf(const double* v, size_t n, double start) {
  for (size_t i = 0; i < n; ++i) start = v[i] < start ? v[i] : start;
  return start;
}

namespace {

EncodeStop Classify(double v) { return std::isfinite(v) ? EncodeStop::kOutOfRange : EncodeStop::kNotFinite; }

// The nearest whole number, halves to even, for values already checked to lie within the
// 32-bit range: adding and taking away 1.5 * 2^52 leaves no bits below the units, and the
// addition rounds to nearest with ties to even. The same result as CInt and CLng give inside
// their range, without a call per sample; the conversion after it is exact.
inline int32_t NearestEven(double v) {
  constexpr double kShift = 0x1.8p52;
  return static_cast<int32_t>((v + kShift) - kShift);
}

constexpr size_t kBlock = 256;

// Integers: every sample of a block is converted without a branch (a value out of range is
// converted as 0, and the block is flagged); a flagged block is then searched for the culprit.
// The bounds are the halves that still round into the type, ties going to even.
template <size_t kWidth>
EncodeResult EncodeIntegers(const double* src, size_t n, unsigned char* dst, double lo, double hi, int32_t offset,
                            bool limit65535) {
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t end = std::min(n, start + kBlock);
    bool ok = true;
    for (size_t i = start; i < end; ++i) {
      const double v = src[i];
      const bool in = v >= lo && v < hi;
      ok &= in;
      const auto k = static_cast<uint32_t>(NearestEven(in ? v : 0.0) - offset);
      unsigned char* p = dst + kWidth * i;
      if constexpr (kWidth == 2) {
        Store16(p, static_cast<uint16_t>(k));
      } else {
        Store32(p, k);
      }
    }
    if (ok) continue;
    for (size_t i = start; i < end; ++i) {
      const double v = src[i];
      if (v >= lo && v < hi) continue;
      if (limit65535 && v > 65535 && std::isfinite(v)) return {EncodeStop::kAbove65535, i};
      return {Classify(v), i};
    }
  }
  return {EncodeStop::kNone, n};
}

// Reals: the plain single-precision rounding first; a block in which some value needs the
// largest exponent (or is refused) is done again sample by sample.
EncodeResult EncodeReals(const double* src, size_t n, unsigned char* dst) {
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t end = std::min(n, start + kBlock);
    uint32_t top = 0;
    for (size_t i = start; i < end; ++i) {
      const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(src[i]));
      top |= (bits & 0x7F800000u) == 0x7F800000u;
      Store32(dst + 4 * i, bits);
    }
    if (!top) continue;
    for (size_t i = start; i < end; ++i) {
      uint32_t bits;
      if (!EncodeReal32(src[i], bits)) return {Classify(src[i]), i};
      Store32(dst + 4 * i, bits);
    }
  }
  return {EncodeStop::kNone, n};
}

}  // namespace

EncodeResult EncodeSamples(int code, const double* src, size_t n, unsigned char* dst, bool limit65535) {
  switch (code) {
    case 16: return EncodeIntegers<2>(src, n, dst, -32768.5, 32767.5, 0, limit65535);
    case 17: return EncodeIntegers<2>(src, n, dst, -0.5, 65535.5, 32768, false);
    case 32: return EncodeIntegers<4>(src, n, dst, -2147483648.5, 2147483647.5, 0, false);
    case -32: return EncodeReals(src, n, dst);
    default: return {EncodeStop::kOutOfRange, 0};
  }
}

}  // namespace tolmek::fits
