// Values of the bookkeeping system: the exact decimal number that holds every
// amount and balance, its text forms (the general number form of console
// output and record files, the numeric pictures of the reports), reading a
// number from a text, pattern search, upper-casing and the string ordering
// that decides every comparison and sort.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// An exact decimal floating-point number of 14 significant digits: the value
// is 0.d1...d14 x 10^e with e from -64 to 63.  Every addition, subtraction,
// multiplication and division rounds its result to 14 significant digits,
// halves away from zero.  A result too small for the exponent range is 0; one
// too large is the run-time error "OV".
class Decimal {
 public:
  Decimal() = default;
  Decimal(int value);  // exact; implicit so that Decimal x = 0 reads naturally

  friend Decimal operator+(Decimal a, Decimal b) {
    // Two amounts of one sign at one exponent whose sum keeps at most 14
    // digits and ends in no zero: that sum as it stands (within the
    // exponent range, since the exponent leaves room for 14 digits).
    if (a.exponent_ == b.exponent_ && a.negative_ == b.negative_ && a.exponent_ <= 49) {
      const std::uint64_t sum = a.mantissa_ + b.mantissa_;
      if (sum < 100000000000000 && sum % 10 != 0) {
        Decimal d;
        d.mantissa_ = sum;
        d.exponent_ = a.exponent_;
        d.negative_ = a.negative_;
        return d;
      }
    }
    return add(a, b);
  }
  friend Decimal operator-(Decimal a, Decimal b);
  friend Decimal operator*(Decimal a, Decimal b);
  friend Decimal operator/(Decimal a, Decimal b);  // by zero: run-time error "D0"
  Decimal operator-() const;
  // The sum of operator+, written into this number part by part: the sum
  // that keeps this number's exponent and sign changes its digits alone.  (A
  // copy of the whole number is made of two overlapping words, and reading
  // this number again soon after waits for both writes to be done.)
  Decimal& operator+=(Decimal b) {
    if (exponent_ == b.exponent_ && negative_ == b.negative_ && exponent_ <= 49) {
      const std::uint64_t sum = mantissa_ + b.mantissa_;
      if (sum < 100000000000000 && sum % 10 != 0) {
        mantissa_ = sum;
        return *this;
      }
    }
    const Decimal sum = add(*this, b);
    mantissa_ = sum.mantissa_;
    exponent_ = sum.exponent_;
    negative_ = sum.negative_;
    return *this;
  }
  Decimal& operator-=(Decimal b) { return *this = *this - b; }

  friend bool operator==(Decimal a, Decimal b);
  friend bool operator<(Decimal a, Decimal b);
  friend bool operator!=(Decimal a, Decimal b) { return !(a == b); }
  friend bool operator>(Decimal a, Decimal b) { return b < a; }
  friend bool operator<=(Decimal a, Decimal b) { return !(b < a); }
  friend bool operator>=(Decimal a, Decimal b) { return !(a < b); }

  bool is_zero() const { return mantissa_ == 0; }
  bool is_negative() const { return negative_ && mantissa_ != 0; }
  Decimal abs() const;

  // Conversion to a 16-bit integer: round to nearest, halves away from zero
  // (2.5 gives 3, -2.5 gives -3).  Outside -32768..32767: run-time error "OV".
  int to_integer() const;
  // Drops the fraction toward zero.
  Decimal truncated() const;
  // Rounded to `places` decimals (0 or more), halves away from zero.
  Decimal rounded(int places) const;

  // Raw parts: value = (negative ? -1 : 1) * mantissa * 10^exponent, with
  // mantissa below 10^14 and no trailing zero digits (0 has mantissa 0).
  bool sign_negative() const { return negative_; }
  std::uint64_t mantissa() const { return mantissa_; }
  int exponent() const { return exponent_; }
  static Decimal from_parts(bool negative, std::uint64_t mantissa, int exponent);

 private:
  friend struct DecimalMaker;                // builds results that are already in that form
  static Decimal add(Decimal a, Decimal b);  // every other sum

  // In this order a Decimal takes 16 bytes and travels in two registers.
  std::uint64_t mantissa_ = 0;
  int exponent_ = 0;
  bool negative_ = false;
};

// General number form without blanks (record files, `number_text`):
// 12 significant digits, fixed notation for 0.01 <= |v| < 1E12, otherwise
// exponent notation such as 1E12, 1.23456789012E13, 9.99E-03.
std::string number_text(Decimal value);
// The same form written at `out` (room for 40 characters); returns its length.
std::size_t number_text_into(char* out, Decimal value);

// General number form as console and printer output print a number item,
// without the trailing blank: a sign position (a blank or "-"), the digits,
// and in exponent notation a blank for a positive exponent sign: " 5",
// "-1", " 1E 12".
std::string console_number(Decimal value);
// The same form written at `out` (room for 40 characters); returns its length.
std::size_t console_number_into(char* out, Decimal value);
// The same form of Decimal(value) written at `out` (room for 12 characters).
std::size_t whole_number_into(char* out, int value);

// The leading number of a text: blanks skipped, optional sign, digits,
// optional "." and digits, optional exponent.  Stops at the first character
// that does not fit; digits beyond the 14th significant one are dropped.
// A text without a number reads as 0.
Decimal parse_number(std::string_view text);
// The usual form of a number from `at` (before `end`): a sign, then digits
// with or without a point among them; `at` is moved past it.  True, with
// the value that parse_number gives for that text, when it holds at most 14
// digits; false for more.
bool scan_usual_number(const char*& at, const char* end, Decimal& value);
// parse_number(text) for a text that stands at least 8 characters into the
// data it is part of: the 8 characters that end where `text` ends must all
// be there to read.  A number of at most 8 characters (a sign, digits, at
// most one point) is read from those 8 characters at once.
Decimal parse_number_within(std::string_view text);

// 1-based position of the first match of `pattern` in `text` at or after
// `start`, else 0.  "#" any digit, "!" any letter, "?" any character, "\"
// makes the next pattern character literal.
int find_pattern(std::string_view pattern, std::string_view text, int start);

// Letters a-z to A-Z; nothing else changes.
std::string to_upper(std::string_view text);

// The system's string ordering: a shorter string is less than a longer one;
// strings of equal length compare character by character by code.
int text_compare(std::string_view a, std::string_view b);  // <0, 0, >0
inline bool text_less(std::string_view a, std::string_view b) { return text_compare(a, b) < 0; }
// The eight characters at `text` as one number, as they stand in memory.
inline std::uint64_t eight_characters(const char* text) {
  std::uint64_t word;
  std::memcpy(&word, text, sizeof word);
  return word;
}
// The same, the first in the highest byte: numbers of this kind are in the
// order of their characters' codes.
inline std::uint64_t big_endian_at(const char* text) {
  std::uint64_t word = eight_characters(text);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}
// Sorts table[first..last] into ascending order by that ordering.  Two texts
// are equal in it only when they are the same text, so the sorted table is
// the same whatever the method.
void sort_texts(std::vector<std::string>& table, std::size_t first, std::size_t last);

// Numeric picture output, for the pictures "###,######.##",
// "##,####,###.##" and "###,###,###.##" (any picture of "#" and "," before a
// "." and "#" after it): rounded to the decimals, grouped by three, "-"
// before the first digit, right-aligned; "%" and the console form when the
// number does not fit.
std::string format_picture(std::string_view picture, Decimal value);
// The same text written at `out`, which has room for picture_room(picture)
// characters; returns its length.  (The value by reference: a caller whose
// amount lies in memory hands it on as it lies.)
std::size_t format_picture_into(char* out, std::string_view picture, const Decimal& value);
inline std::size_t picture_room(std::string_view picture) {
  return picture.size() > 48 ? picture.size() : 48;
}

// The three pictures of the system.
inline constexpr std::string_view menu_picture = "###,######.##";
// True for the characters "0" to "9".
bool is_digit(char c);

// Reports treat an amount as zero when its absolute value is below the
// zero threshold 0.005.
const Decimal& zero_threshold();
bool below_zero_threshold(Decimal amount);
inline bool is_zero_amount(Decimal amount) {
  // 0 is, and so is no amount of a whole cent or more: a digit at the
  // second decimal or above.
  if (amount.is_zero()) return true;
  if (amount.exponent() >= -2) return false;
  return below_zero_threshold(amount);
}

inline constexpr std::string_view report_picture = "##,####,###.##";
inline constexpr std::string_view ledger_picture = "###,###,###.##";
