// Values of the bookkeeping system: the exact decimal arithmetic behind every
// amount and balance, the general number form and the numeric pictures that
// turn numbers into text, reading a number back from a text, pattern search,
// upper-casing and the string ordering.  No binary floating point is used
// anywhere: a Decimal is a sign, an integer mantissa of at most 14 digits and
// a power of ten, and every result is worked out exactly in 128-bit integers
// before it is rounded.
#include "common/values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "common/fatal.h"

namespace {

using Wide = unsigned __int128;

constexpr int digits_kept = 14;       // significant digits of a Decimal
constexpr int digits_shown = 12;      // significant digits of the general number form
constexpr int highest_exponent = 63;  // value = 0.d1...d14 x 10^e, e in -64..63
constexpr int lowest_exponent = -64;

constexpr auto powers_of_ten = [] {
  std::array<Wide, 39> p{};
  p[0] = 1;
  for (int i = 1; i < 39; ++i) p[i] = p[i - 1] * 10;
  return p;
}();

Wide power_of_ten(int n) { return powers_of_ten[std::clamp(n, 0, 38)]; }  // n from 0 to 38

constexpr auto small_powers_of_ten = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (int i = 1; i < 20; ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// The number of decimal digits of c (0 for 0), from its bit width: about
// log10(2) = 1233 / 4096 digits a bit, one less when c is below that power.
int digit_count(std::uint64_t c) {
  if (c == 0) return 0;
  const int t = (std::bit_width(c) * 1233) >> 12;
  return t + 1 - (c < small_powers_of_ten[std::size_t(t)]);
}

// The number of decimal digits: the first power of ten above c.
int digit_count(Wide c) {
  if ((c >> 64) == 0) return digit_count(static_cast<std::uint64_t>(c));
  int n = 20;
  while (n < 39 && powers_of_ten[n] <= c) ++n;
  return n;
}

// Divides by 10^places, halves away from zero (on the magnitude).
Wide divide_rounded(Wide c, int places) {
  if (places <= 0) return c;
  if (places > 38) return 0;
  const Wide divisor = power_of_ten(places);
  Wide quotient = c / divisor;
  if ((c % divisor) * 2 >= divisor) ++quotient;
  return quotient;
}

struct Parts {
  bool negative = false;
  std::uint64_t mantissa = 0;
  int exponent = 0;
};

// The exact value (-1)^negative * c * 10^exponent rounded to 14 significant
// digits, halves away from zero, with trailing zeros dropped.  Too small for
// the exponent range gives 0; too large raises "OV".
// c rounded to 14 digits (it has more), halves away from zero, with the
// exponent to match.
[[gnu::noinline]] std::pair<std::uint64_t, int> kept_digits(std::uint64_t c, int exponent) {
  const int n = digit_count(c);
  const std::uint64_t divisor = small_powers_of_ten[std::size_t(n - digits_kept)];
  const std::uint64_t remainder = c % divisor;
  c /= divisor;
  if (remainder >= divisor - remainder) ++c;  // remainder * 2 >= divisor, without overflow
  return {c, exponent + n - digits_kept};
}

// The exponent range for c of 1 to 14 digits without trailing zeros.
[[gnu::noinline]] Parts in_range(bool negative, std::uint64_t c, int exponent) {
  const int scale = digit_count(c) + exponent;
  if (scale > highest_exponent) raise_error("OV");
  if (scale < lowest_exponent) return {};
  return {negative, c, exponent};
}

inline Parts canonical(bool negative, std::uint64_t c, int exponent) {
  if (c == 0) return {};
  if (c >= small_powers_of_ten[digits_kept]) std::tie(c, exponent) = kept_digits(c, exponent);
  while (c % 10 == 0) {
    c /= 10;
    ++exponent;
  }
  // c has 1 to 14 digits now, so the e of 0.d1...d14 x 10^e is within the
  // range whenever the exponent is; only near either end is it counted.
  if (exponent >= lowest_exponent - 1 && exponent <= highest_exponent - digits_kept) {
    return {negative, c, exponent};
  }
  return in_range(negative, c, exponent);
}

Parts canonical(bool negative, Wide c, int exponent) {
  if ((c >> 64) == 0) return canonical(negative, static_cast<std::uint64_t>(c), exponent);
  // Above 64 bits: more than 19 digits, rounded to 14 here, which leaves at
  // most 15 (a carry) for the 64-bit step.
  const int n = digit_count(c);
  return canonical(negative, static_cast<std::uint64_t>(divide_rounded(c, n - digits_kept)),
                   exponent + n - digits_kept);
}

}  // namespace

struct DecimalMaker {
  static Decimal of(const Parts& p) {
    Decimal d;
    d.negative_ = p.negative;
    d.mantissa_ = p.mantissa;
    d.exponent_ = p.exponent;
    return d;
  }
};

namespace {

Decimal make(bool negative, Wide c, int exponent) {
  return DecimalMaker::of(canonical(negative, c, exponent));
}

[[gnu::always_inline]] inline Decimal make(bool negative, std::uint64_t c, int exponent) {
  return DecimalMaker::of(canonical(negative, c, exponent));
}

// A value already in canonical form with the sign given.
Decimal with_sign(bool negative, Decimal v) {
  return v.is_zero() ? Decimal() : DecimalMaker::of({negative, v.mantissa(), v.exponent()});
}

// The mantissa widened to exactly 14 digits, with the exponent to match.
std::pair<Wide, int> full_width(Decimal v) {
  const std::uint64_t m = v.mantissa();
  const int pad = digits_kept - digit_count(m);
  return {Wide(m * small_powers_of_ten[std::size_t(pad)]), v.exponent() - pad};
}

// Sum of two values whose signs are given separately, exponents more than 5
// apart.
[[gnu::noinline]] Decimal add_apart(bool a_negative, Decimal a, bool b_negative, Decimal b) {
  // Exponents still close together: the exact sum at the smaller exponent,
  // in 128 bits, without widening the mantissas first.
  const int raw_shift = a.exponent() - b.exponent();
  if (raw_shift >= -18 && raw_shift <= 18) {
    const int exponent = std::min(a.exponent(), b.exponent());
    const Wide wa = Wide(a.mantissa()) * power_of_ten(a.exponent() - exponent);
    const Wide wb = Wide(b.mantissa()) * power_of_ten(b.exponent() - exponent);
    if (a_negative == b_negative) return make(a_negative, wa + wb, exponent);
    if (wa >= wb) return make(a_negative, wa - wb, exponent);
    return make(b_negative, wb - wa, exponent);
  }
  auto [ma, ea] = full_width(a);
  auto [mb, eb] = full_width(b);
  if (ea < eb) {
    std::swap(ma, mb);
    std::swap(ea, eb);
    std::swap(a_negative, b_negative);
  }
  // With both mantissas 14 digits wide, a is now at least as large as b.
  // More than 20 places below a, b is under a millionth of a's last digit and
  // can never carry the result across a half: the rounded result is a.
  const int shift = ea - eb;
  if (shift > 20) return make(a_negative, ma, ea);
  const Wide ca = ma * power_of_ten(shift);
  const int exponent = ea - shift;
  if (a_negative == b_negative) return make(a_negative, ca + mb, exponent);
  if (ca >= mb) return make(a_negative, ca - mb, exponent);
  return make(b_negative, mb - ca, exponent);
}

// Sum of two values whose signs are given separately.
Decimal add_signed(bool a_negative, Decimal a, bool b_negative, Decimal b) {
  if (a.is_zero()) return with_sign(b_negative, b);
  if (b.is_zero()) return with_sign(a_negative, a);
  // The amounts of the books: exponents at most 5 apart, where the exact sum
  // at the smaller exponent stays below 2^64 (14 digits times 10^5, plus 14
  // digits).
  const int near_shift = a.exponent() - b.exponent();
  if (near_shift < -5 || near_shift > 5) return add_apart(a_negative, a, b_negative, b);
  const int exponent = std::min(a.exponent(), b.exponent());
  const std::uint64_t wa = a.mantissa() * small_powers_of_ten[std::size_t(a.exponent() - exponent)];
  const std::uint64_t wb = b.mantissa() * small_powers_of_ten[std::size_t(b.exponent() - exponent)];
  if (a_negative == b_negative) return make(a_negative, wa + wb, exponent);
  if (wa >= wb) return make(a_negative, wa - wb, exponent);
  return make(b_negative, wb - wa, exponent);
}

int compare_magnitude(Decimal a, Decimal b) {
  if (a.is_zero() || b.is_zero()) return int(!a.is_zero()) - int(!b.is_zero());
  // Exponents at most 5 apart: both exactly at the smaller one, in 64 bits.
  const int shift = a.exponent() - b.exponent();
  if (shift >= -5 && shift <= 5) {
    const int exponent = std::min(a.exponent(), b.exponent());
    const std::uint64_t wa =
        a.mantissa() * small_powers_of_ten[std::size_t(a.exponent() - exponent)];
    const std::uint64_t wb =
        b.mantissa() * small_powers_of_ten[std::size_t(b.exponent() - exponent)];
    return wa < wb ? -1 : (wa > wb ? 1 : 0);
  }
  const int scale_a = digit_count(a.mantissa()) + a.exponent();
  const int scale_b = digit_count(b.mantissa()) + b.exponent();
  if (scale_a != scale_b) return scale_a < scale_b ? -1 : 1;
  const Wide ma = full_width(a).first;
  const Wide mb = full_width(b).first;
  return ma < mb ? -1 : (ma > mb ? 1 : 0);
}

// "00" to "99", the two digits of each number below 100.
constexpr auto digit_pairs = [] {
  std::array<char, 200> p{};
  for (int i = 0; i < 100; ++i) {
    p[std::size_t(2 * i)] = char('0' + i / 10);
    p[std::size_t(2 * i + 1)] = char('0' + i % 10);
  }
  return p;
}();

// Writes the two digits of d (below 100) before `end`; returns where they start.
char* two_digits_before(char* end, unsigned d) {
  end -= 2;
  end[0] = digit_pairs[2 * d];
  end[1] = digit_pairs[2 * d + 1];
  return end;
}

// Writes the digits of m before `end` and returns where they start.
char* digits_before(char* end, std::uint64_t m) {
  while (m >= 100) {
    end = two_digits_before(end, unsigned(m % 100));
    m /= 100;
  }
  if (m >= 10) return two_digits_before(end, unsigned(m));
  *--end = char('0' + int(m));
  return end;
}

// The general number form of the magnitude, written at `out` (room for 32
// characters); returns its end.  `exponent_blank` writes a blank for a
// positive exponent sign (console output), else nothing.
char* general_form(char* out, Decimal value, bool exponent_blank) {
  if (value.is_zero()) {
    *out++ = '0';
    return out;
  }
  std::uint64_t m = value.mantissa();
  int exponent = value.exponent();
  int n = digit_count(m);
  if (n > digits_shown) {
    const std::uint64_t divisor = small_powers_of_ten[std::size_t(n - digits_shown)];
    const std::uint64_t remainder = m % divisor;
    m /= divisor;
    if (remainder * 2 >= divisor) ++m;
    exponent += n - digits_shown;
    n = digit_count(m);  // 13 after a carry to 10^12
    // The rounded digits may end in zeros (a mantissa itself ends in none).
    while (m % 10 == 0) {
      m /= 10;
      ++exponent;
      --n;
    }
  }
  const int scale = n + exponent;  // value = 0.d1...dn x 10^scale
  // 0.01 <= value < 1E12 is 10^-2 <= 0.d1...dn x 10^scale < 10^12.
  if (scale >= -1 && scale <= 12) {
    // Fixed notation, written from the right.
    if (exponent >= 0) {
      char* const end = out + scale;
      for (char* zero = out + n; zero < end; ++zero) *zero = '0';
      digits_before(out + n, m);
      return end;
    }
    if (scale > 0) {
      // The -exponent decimals, the point, the integer digits.
      char* const end = out + n + 1;
      char* at = end;
      int k = -exponent;
      for (; k >= 2; k -= 2) {
        at = two_digits_before(at, unsigned(m % 100));
        m /= 100;
      }
      if (k == 1) {
        *--at = char('0' + int(m % 10));
        m /= 10;
      }
      *--at = '.';
      digits_before(at, m);
      return end;
    }
    // "0." and -scale zeros before the digits.
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', std::size_t(-scale));
    out += -scale;
    digits_before(out + n, m);
    return out + n;
  }
  char buffer[20];
  const char* const end = buffer + sizeof buffer;
  const char* s = digits_before(buffer + sizeof buffer, m);
  const int len = int(end - s);
  *out++ = s[0];
  if (len > 1) {
    *out++ = '.';
    out = std::copy(s + 1, end, out);
  }
  const int shown = scale - 1;  // value = s[0].s[1..] x 10^shown
  *out++ = 'E';
  if (shown < 0) {
    *out++ = '-';
  } else if (exponent_blank) {
    *out++ = ' ';
  }
  const int e = shown < 0 ? -shown : shown;
  if (e < 10) *out++ = '0';
  char e_buffer[12];
  const char* e_digits = digits_before(e_buffer + sizeof e_buffer, std::uint64_t(e));
  return std::copy(e_digits, static_cast<const char*>(e_buffer + sizeof e_buffer), out);
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

Decimal::Decimal(int value) {
  if (value == 0) return;
  // At most 10 digits: only the trailing zeros go.
  std::uint64_t m = value < 0 ? std::uint64_t(-(std::int64_t(value))) : std::uint64_t(value);
  int exponent = 0;
  while (m % 10 == 0) {
    m /= 10;
    ++exponent;
  }
  negative_ = value < 0;
  mantissa_ = m;
  exponent_ = exponent;
}

Decimal Decimal::from_parts(bool negative, std::uint64_t mantissa, int exponent) {
  return DecimalMaker::of(canonical(negative, mantissa, exponent));
}

Decimal Decimal::add(Decimal a, Decimal b) {
  return add_signed(a.is_negative(), a, b.is_negative(), b);
}

Decimal operator-(Decimal a, Decimal b) {
  return add_signed(a.is_negative(), a, !b.is_negative(), b);
}

Decimal operator*(Decimal a, Decimal b) {
  if (a.is_zero() || b.is_zero()) return Decimal();
  return make(a.is_negative() != b.is_negative(), Wide(a.mantissa_) * b.mantissa_,
              a.exponent_ + b.exponent_);
}

Decimal operator/(Decimal a, Decimal b) {
  if (b.is_zero()) raise_error("D0");
  if (a.is_zero()) return Decimal();
  // A 14-digit dividend scaled by 10^20 gives a quotient of at least 20
  // digits.  The remainder cut off here cannot matter: rounding halves away
  // from zero only asks whether the dropped digits reach a half, and a
  // remainder below one unit of the 20th digit never makes them reach it.
  const auto [ma, ea] = full_width(a);
  const Wide quotient = ma * power_of_ten(20) / b.mantissa_;
  return make(a.is_negative() != b.is_negative(), quotient, ea - 20 - b.exponent_);
}

Decimal Decimal::operator-() const { return with_sign(!is_negative(), *this); }

bool operator==(Decimal a, Decimal b) {
  return a.is_negative() == b.is_negative() && a.mantissa_ == b.mantissa_ &&
         (a.mantissa_ == 0 || a.exponent_ == b.exponent_);
}

bool operator<(Decimal a, Decimal b) {
  if (a.is_negative() != b.is_negative()) return a.is_negative();
  const int c = compare_magnitude(a, b);
  return a.is_negative() ? c > 0 : c < 0;
}

Decimal Decimal::abs() const { return with_sign(false, *this); }

int Decimal::to_integer() const {
  if (is_zero()) return 0;
  if (digit_count(mantissa_) + exponent_ > 5) raise_error("OV");  // |v| >= 10^5
  Wide magnitude = mantissa_;
  if (exponent_ >= 0) {
    magnitude *= power_of_ten(exponent_);
  } else {
    magnitude = divide_rounded(magnitude, -exponent_);
  }
  const long long n =
      is_negative() ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  if (n < -32768 || n > 32767) raise_error("OV");
  return int(n);
}

Decimal Decimal::truncated() const {
  if (exponent_ >= 0) return *this;
  if (-exponent_ >= digit_count(mantissa_)) return Decimal();
  return from_parts(negative_, mantissa_ / std::uint64_t(power_of_ten(-exponent_)), 0);
}

Decimal Decimal::rounded(int places) const {
  if (places < 0) places = 0;
  if (is_zero() || exponent_ >= -places) return *this;
  const int drop = -exponent_ - places;                 // digits below the last place kept
  if (drop > digit_count(mantissa_)) return Decimal();  // below a tenth of a unit
  return make(negative_, divide_rounded(mantissa_, drop), -places);
}

std::string number_text(Decimal value) {
  char text[40];
  return std::string(text, number_text_into(text, value));
}

std::size_t number_text_into(char* out, Decimal value) {
  char* at = out;
  if (value.is_negative()) *at++ = '-';
  return std::size_t(general_form(at, value, false) - out);
}

std::string console_number(Decimal value) {
  char text[40];
  return std::string(text, console_number_into(text, value));
}

std::size_t console_number_into(char* out, Decimal value) {
  out[0] = value.is_negative() ? '-' : ' ';
  // A whole number of at most 12 digits that ends in no zero (item numbers,
  // counts): its digits.
  const std::uint64_t m = value.mantissa();
  if (value.exponent() == 0 && m != 0 && m < small_powers_of_ten[digits_shown]) {
    char* const end = out + 1 + digit_count(m);
    digits_before(end, m);
    return std::size_t(end - out);
  }
  return std::size_t(general_form(out + 1, value, true) - out);
}

std::size_t whole_number_into(char* out, int value) {
  // At most 10 digits: the general form shows them all.
  out[0] = value < 0 ? '-' : ' ';
  const std::uint64_t m = value < 0 ? std::uint64_t(-std::int64_t(value)) : std::uint64_t(value);
  const int n = m == 0 ? 1 : digit_count(m);
  char* const end = out + 1 + n;
  if (m == 0) {
    out[1] = '0';
  } else {
    digits_before(end, m);
  }
  return std::size_t(end - out);
}

namespace {

// Any text (the general way, digit by digit).
Decimal parse_any_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // value = mantissa x 10^exponent; digits past the 14th significant one are
  // dropped, but those of the integer part still count for the position.
  std::uint64_t mantissa = 0;
  int significant = 0;
  long long exponent = 0;
  auto take = [&](int digit, bool fraction) {
    if (significant < digits_kept) {
      mantissa = mantissa * 10 + std::uint64_t(digit);
      if (mantissa != 0) ++significant;
      if (fraction) --exponent;
    } else if (!fraction) {
      ++exponent;
    }
  };
  for (; i < text.size() && is_digit(text[i]); ++i) take(text[i] - '0', false);
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && is_digit(text[i]); ++i) take(text[i] - '0', true);
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    long long written = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      written = std::min(written * 10 + (text[i] - '0'), 100000LL);
    }
    exponent += exponent_negative ? -written : written;
  }
  if (mantissa == 0) return Decimal();
  exponent = std::clamp(exponent, -1000LL, 1000LL);  // far outside either end
  return make(negative, mantissa, int(exponent));
}

}  // namespace

bool scan_usual_number(const char*& at, const char* end, Decimal& value) {
  bool negative = false;
  if (at < end && (*at == '+' || *at == '-')) {
    negative = *at == '-';
    ++at;
  }
  const char* const first = at;
  std::uint64_t mantissa = 0;
  while (at < end && unsigned(*at - '0') < 10) mantissa = mantissa * 10 + unsigned(*at++ - '0');
  int digits = int(at - first);
  int decimals = 0;
  if (at < end && *at == '.') {
    const char* const after_point = ++at;
    while (at < end && unsigned(*at - '0') < 10) mantissa = mantissa * 10 + unsigned(*at++ - '0');
    decimals = int(at - after_point);
    digits += decimals;
  }
  if (digits > digits_kept) return false;
  // At most 14 digits and at most 14 decimals: all of them significant or
  // leading zeros, the value within the range; only the trailing zeros go.
  value = Decimal();
  if (mantissa == 0) return true;
  int exponent = -decimals;
  while (mantissa % 10 == 0) {
    mantissa /= 10;
    ++exponent;
  }
  value = DecimalMaker::of({negative, mantissa, exponent});
  return true;
}

Decimal parse_number(std::string_view text) {
  // The usual number: blanks, then that form, and nothing after it that
  // continues the number.
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end && *at == ' ') ++at;
  Decimal value;
  if (!scan_usual_number(at, end, value) || (at < end && (*at == 'E' || *at == 'e')))
    return parse_any_number(text);
  return value;
}

namespace {

// 0x80 in every byte of `word` that is `c`, 0 in every other.
inline std::uint64_t bytes_equal(std::uint64_t word, unsigned char c) {
  constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7f;
  const std::uint64_t x = word ^ (0x0101010101010101 * c);
  return ~(((x & low7) + low7) | x) & ~low7;
}

}  // namespace

Decimal parse_number_within(std::string_view text) {
  const std::size_t n = text.size();
  if (std::endian::native != std::endian::little || n == 0 || n > 8) return parse_number(text);
  constexpr std::uint64_t zeros = 0x3030303030303030;  // "00000000"
  // The 8 characters up to the end of the text, those before it read as
  // "0"s: the text's characters are the highest n bytes.
  const unsigned before = static_cast<unsigned>(8 * (8 - n));
  const std::uint64_t front = before == 0 ? 0 : ~std::uint64_t(0) >> (64 - before);
  std::uint64_t word = (eight_characters(text.data() + n - 8) & ~front) | (zeros & front);
  bool negative = false;
  const unsigned first = static_cast<unsigned>(word >> before & 0xff);
  if (first == '-' || first == '+') {
    negative = first == '-';
    word = (word & ~(std::uint64_t(0xff) << before)) | std::uint64_t('0') << before;
  }
  // The point taken out: the characters before it moved up by one, a "0"
  // put in front.  Worked out whether there is a point or not, and then
  // chosen: a number has a point or not as it comes, which the processor
  // cannot foresee.
  const std::uint64_t point = bytes_equal(word, '.');
  const std::uint64_t point_unit = (point & (0 - point)) >> 7;  // 1 in the lowest byte that is "."
  const std::uint64_t below = point_unit - 1;                   // the bytes before it
  const std::uint64_t above = ~((point_unit << 8) - 1);         // the bytes after it
  const std::uint64_t without_point = (word & below) << 8 | (word & above) | '0';
  const std::uint64_t has_point = 0 - static_cast<std::uint64_t>(point != 0);  // all ones or 0
  // (The highest bit added stands for no point: then no decimals.)
  const int decimals =
      7 -
      static_cast<int>(static_cast<unsigned>(std::countr_zero(point | std::uint64_t(1) << 63)) / 8);
  word = (without_point & has_point) | (word & ~has_point);
  // Anything but digits now (a blank, a second point, an exponent, a sign
  // within): the number as parse_number reads it.
  constexpr std::uint64_t high_halves = 0xf0f0f0f0f0f0f0f0;
  if ((word & high_halves) != zeros || ((word + 0x0606060606060606) & high_halves) != zeros)
    return parse_number(text);
  std::uint64_t digits = word - zeros;  // each byte a digit's value
  if (digits == 0) return Decimal();
  // The zeros at the end go into the exponent: the highest bytes that are
  // 0 are dropped, and "0"s come in at the front.
  const int trailing = std::countl_zero(digits) / 8;
  digits <<= 8 * trailing;
  // Two digits into one byte, four into two, eight into four.
  digits = (digits * 10 + (digits >> 8)) & 0x00ff00ff00ff00ff;
  digits = (digits * 100 + (digits >> 16)) & 0x0000ffff0000ffff;
  digits = (digits * 10000 + (digits >> 32)) & 0xffffffff;
  return DecimalMaker::of({negative, digits, trailing - decimals});
}

int find_pattern(std::string_view pattern, std::string_view text, int start) {
  // Each pattern position: the kind ('#', '!', '?', or 0 for a literal) and
  // the literal character.
  std::string kinds;
  std::string literals;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      kinds += '\0';
      literals += pattern[++i];
    } else if (c == '#' || c == '!' || c == '?') {
      kinds += c;
      literals += c;
    } else {
      kinds += '\0';  // a "\" that ends the pattern stands for itself
      literals += c;
    }
  }
  const std::size_t length = kinds.size();
  if (length == 0 || start > int(text.size())) return 0;
  if (start < 1) start = 1;
  for (std::size_t at = std::size_t(start - 1); at + length <= text.size(); ++at) {
    bool match = true;
    for (std::size_t k = 0; k < length && match; ++k) {
      const char c = text[at + k];
      switch (kinds[k]) {
        case '#':
          match = is_digit(c);
          break;
        case '!':
          match = is_letter(c);
          break;
        case '?':
          break;
        default:
          match = c == literals[k];
          break;
      }
    }
    if (match) return int(at) + 1;
  }
  return 0;
}

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return out;
}

int text_compare(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // memcmp compares the characters as unsigned codes, as the order asks.
  const int c = a.empty() ? 0 : std::memcmp(a.data(), b.data(), a.size());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// A text of a table to sort, with its first 16 characters as two numbers
// whose order is that of the characters' codes (zeros past the end): most
// comparisons are then decided without looking at the text.
struct SortItem {
  std::uint64_t head = 0;
  std::uint64_t next = 0;
  std::size_t size = 0;
  std::string* text = nullptr;
};

std::uint64_t big_endian_word(const char* p, std::size_t n) {
  if (n >= 8) return big_endian_at(p);
  std::uint64_t w = 0;
  for (std::size_t k = 0; k < 8; ++k) w = (w << 8) | (k < n ? std::uint8_t(p[k]) : 0u);
  return w;
}

inline bool item_less(const SortItem& a, const SortItem& b) {
  if (a.size != b.size) return a.size < b.size;
  if (a.head != b.head) return a.head < b.head;
  if (a.next != b.next) return a.next < b.next;
  return a.size > 16 && std::memcmp(a.text->data() + 16, b.text->data() + 16, a.size - 16) < 0;
}

}  // namespace

void sort_texts(std::vector<std::string>& table, std::size_t first, std::size_t last) {
  if (last <= first || last >= table.size()) return;
  std::vector<SortItem> items(last - first + 1);
  for (std::size_t k = 0; k < items.size(); ++k) {
    std::string& text = table[first + k];
    const std::size_t n = text.size();
    items[k] = {big_endian_word(text.data(), n),
                n > 8 ? big_endian_word(text.data() + 8, n - 8) : 0, n, &text};
  }
  std::sort(items.begin(), items.end(),
            [](const SortItem& a, const SortItem& b) { return item_less(a, b); });
  std::vector<std::string> sorted;
  sorted.reserve(items.size());
  for (const SortItem& item : items) sorted.push_back(std::move(*item.text));
  std::move(sorted.begin(), sorted.end(), table.begin() + std::ptrdiff_t(first));
}

namespace {

// Any picture and value (the general way, through the rounded value).
std::string any_picture(std::string_view picture, Decimal value) {
  const std::size_t point = picture.find('.');
  const std::string_view integer_picture = picture.substr(0, point);
  const std::string_view decimal_picture =
      point == std::string_view::npos ? std::string_view() : picture.substr(point + 1);
  const int positions = int(integer_picture.size());
  const int places = int(std::count(decimal_picture.begin(), decimal_picture.end(), '#'));
  const bool grouped = integer_picture.find(',') != std::string_view::npos;

  const Decimal r = value.rounded(places);
  // The rounded magnitude's digits: the integer digits are the first
  // `integer_length` of `digits` followed by `zeros_after` zeros, the
  // decimals the rest, with `zeros_before` zeros in front when the value is
  // below one.  A rounded value has at most `places` decimals.
  char buffer[20];
  const char* const end = buffer + sizeof buffer;
  const char* digits = end;
  int integer_length = 0;
  int zeros_after = 0;
  int zeros_before = 0;
  if (!r.is_zero()) {
    digits = digits_before(buffer + sizeof buffer, r.mantissa());
    const int length = int(end - digits);
    if (r.exponent() >= 0) {
      integer_length = length;
      zeros_after = r.exponent();
    } else {
      integer_length = std::max(length + r.exponent(), 0);
      zeros_before = std::max(-r.exponent() - length, 0);
    }
  }
  const int integer_digits = std::max(integer_length + zeros_after, 1);
  // The integer part grouped by three, with the sign: a value that rounds to
  // zero keeps the sign of the value itself.
  const int field_length =
      integer_digits + (grouped ? (integer_digits - 1) / 3 : 0) + (value.is_negative() ? 1 : 0);
  if (field_length > positions) {
    std::string text = "%";
    text += console_number(r);
    return text;
  }

  std::string out(std::size_t(positions), ' ');
  if (point != std::string_view::npos) out.resize(out.size() + 1 + std::size_t(places), '0');
  char* at = out.data() + (positions - field_length);
  if (value.is_negative()) *at++ = '-';
  for (int i = 0; i < integer_digits; ++i) {
    if (grouped && i > 0 && (integer_digits - i) % 3 == 0) *at++ = ',';
    *at++ = integer_length == 0 ? '0' : (i < integer_length ? digits[i] : '0');
  }
  if (point != std::string_view::npos) {
    *at++ = '.';
    // The decimals: zeros_before zeros, then the digits after the integer
    // ones, then zeros (already there) up to `places`.
    at += zeros_before;
    for (const char* d = digits + integer_length; d < end; ++d) *at++ = *d;
  }
  return out;
}

}  // namespace

namespace {

// What a numeric picture asks for: `positions` characters before its point
// (all of them when it has none), grouping by three when a "," is among
// them, `places` decimals (the "#" after the point), `size` characters in
// all.  A magnitude of `units` of the last place fits the field when it is
// below `fits[0]` (`fits[1]` with a "-" in front).
struct PictureShape {
  std::size_t positions = 0;
  bool has_point = false;
  bool grouped = false;
  int places = 0;
  std::size_t size = 0;
  std::uint64_t fits[2] = {0, 0};
};

constexpr PictureShape shape_of(std::string_view picture) {
  PictureShape shape;
  const std::size_t point = picture.find('.');
  shape.has_point = point != std::string_view::npos;
  shape.positions = shape.has_point ? point : picture.size();
  shape.grouped = picture.substr(0, shape.positions).find(',') != std::string_view::npos;
  if (shape.has_point) {
    for (char c : picture.substr(point + 1)) shape.places += c == '#';
  }
  shape.size = shape.positions + (shape.has_point ? 1 + std::size_t(shape.places) : 0);
  for (int sign = 0; sign < 2; ++sign) {
    // The most integer digits the field takes: 10^(digits + places) units.
    int digits = 0;
    while (digits < 19 &&
           std::size_t(digits + 1 + (shape.grouped ? digits / 3 : 0) + sign) <= shape.positions)
      ++digits;
    const int power = digits == 0 ? -1 : digits + shape.places;
    shape.fits[sign] = power < 0 ? 0 : power > 19 ? ~std::uint64_t(0) : small_powers_of_ten[power];
  }
  return shape;
}

// The system's own pictures, worked out once: they are known by where their
// text lies, which no other text can share.
constexpr std::string_view known_pictures[] = {report_picture, ledger_picture, menu_picture};
constexpr PictureShape known_shapes[] = {shape_of(known_pictures[0]), shape_of(known_pictures[1]),
                                         shape_of(known_pictures[2])};

// The shape of one of those, or nullptr for another picture.
inline const PictureShape* known_shape(std::string_view picture) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (picture.data() == known_pictures[k].data() && picture.size() == known_pictures[k].size())
      return &known_shapes[k];
  }
  return nullptr;
}

// The text of a general way (a std::string) copied to `out`.
std::size_t copied(char* out, const std::string& text) {
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

// The magnitude of `value` in units of its picture's last decimal place
// (`places` of them), rounded halves away from zero, into `units`; false when
// it would have more than 18 digits (the general way then).
bool units_of(Decimal value, int places, std::uint64_t& units) {
  const std::uint64_t m = value.mantissa();
  const int shift = value.exponent() + places;  // m x 10^shift units
  units = 0;
  if (m == 0) return true;
  if (shift >= 0) {
    // A mantissa has at most 14 digits: the digits are counted only when
    // the shift could take them past 18.
    if (shift > 18 - digits_kept && digit_count(m) + shift > 18) return false;
    units = m * small_powers_of_ten[std::size_t(shift)];
  } else if (shift >= -digits_kept) {
    const std::uint64_t divisor = small_powers_of_ten[std::size_t(-shift)];
    units = m / divisor;
    if ((m % divisor) * 2 >= divisor) ++units;
  }
  return true;
}

constexpr char sixteen_blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// The general way's text copied to `out` (out of line: the usual ways keep
// no string and save fewer registers).
[[gnu::noinline, gnu::cold]] std::size_t copied_any_picture(char* out, std::string_view picture,
                                                            const Decimal& value) {
  return copied(out, any_picture(picture, value));
}

// The text of format_picture for a picture other than the system's own,
// written at `out` (room as for format_picture_into); returns its length.
[[gnu::noinline]] std::size_t write_picture(char* out, std::string_view picture, Decimal value) {
  const PictureShape shape = shape_of(picture);
  const int places = shape.places;
  const std::size_t size = shape.size;
  if (places > 18 || size > 32) return copied(out, any_picture(picture, value));
  // units = integer part x 10^places + decimals: its digits are the number.
  // The sign is shown also when the value rounds to zero.
  std::uint64_t units = 0;
  const bool negative = value.is_negative();
  if (!units_of(value, places, units) || units >= shape.fits[negative])
    return copied(out, any_picture(picture, value));

  // Blanks over the whole field (16 at a time, the two stores overlapping
  // for a field of 16 to 32), then from the right: the decimals, the point,
  // the integer digits (at least one) grouped by three, the sign.
  std::memcpy(out, sixteen_blanks, 16);  // within the room even for a shorter field
  if (size > 16) std::memcpy(out + size - 16, sixteen_blanks, 16);
  char* at = out + size;
  if (shape.has_point) {
    int k = places;
    for (; k >= 2; k -= 2) {
      at = two_digits_before(at, unsigned(units % 100));
      units /= 100;
    }
    if (k == 1) {
      *--at = char('0' + int(units % 10));
      units /= 10;
    }
    *--at = '.';
  }
  if (shape.grouped) {
    for (; units >= 1000; units /= 1000) {
      const unsigned group = unsigned(units % 1000);
      at = two_digits_before(at, group % 100);
      *--at = char('0' + int(group / 100));
      *--at = ',';
    }
  }
  at = digits_before(at, units);
  if (negative) *--at = '-';
  return size;
}

}  // namespace

namespace {

// The system's three pictures are alike: grouped by three, two decimals,
// at most 16 characters.
constexpr bool money_shaped(const PictureShape& shape) {
  return shape.grouped && shape.has_point && shape.places == 2 && shape.size <= 16;
}
static_assert(money_shaped(known_shapes[0]) && money_shaped(known_shapes[1]) &&
              money_shaped(known_shapes[2]));

// The text of one of the system's pictures, written at `out`.
std::size_t write_money(char* out, std::string_view picture, const PictureShape& shape,
                        const Decimal& value) {
  // The magnitude in hundredths; the sign also when it rounds to zero.
  std::uint64_t units = 0;
  const bool negative = value.is_negative();
  if (!units_of(value, 2, units) || units >= shape.fits[negative]) [[unlikely]]
    return copied_any_picture(out, picture, value);
  std::memcpy(out, sixteen_blanks, 16);
  char* at = out + shape.size;
  std::uint64_t whole = units / 100;
  at = two_digits_before(at, unsigned(units - whole * 100));
  *--at = '.';
  while (whole >= 1000) {
    const std::uint64_t rest = whole / 1000;
    const unsigned group = unsigned(whole - rest * 1000);
    at = two_digits_before(at, group % 100);
    *--at = char('0' + int(group / 100));
    *--at = ',';
    whole = rest;
  }
  const unsigned w = unsigned(whole);  // below 1000
  if (w >= 100) {
    at = two_digits_before(at, w % 100);
    *--at = char('0' + int(w / 100));
  } else if (w >= 10) {
    at = two_digits_before(at, w);
  } else {
    *--at = char('0' + int(w));
  }
  if (negative) *--at = '-';
  return shape.size;
}

}  // namespace

std::size_t format_picture_into(char* out, std::string_view picture, const Decimal& value) {
  if (const PictureShape* known = known_shape(picture)) {
    return write_money(out, picture, *known, value);
  }
  return write_picture(out, picture, value);
}

std::string format_picture(std::string_view picture, Decimal value) {
  if (picture.size() > 32) return any_picture(picture, value);
  char text[48];
  return std::string(text, format_picture_into(text, picture, value));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const Decimal& zero_threshold() {
  static const Decimal threshold = parse_number("0.005");
  return threshold;
}

bool below_zero_threshold(Decimal amount) {
  return compare_magnitude(amount, zero_threshold()) < 0;
}
