// Unit tests of the values library: decimal arithmetic and its rounding, the
// exponent range, conversions, the general number form, reading numbers,
// pattern search, upper-casing, the string ordering and numeric pictures.
#include "common/values.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/fatal.h"

namespace {

Decimal num(const char* text) { return parse_number(text); }

// The code of the run-time error raised by `action`, or "" when none is.
std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& e) {
    return e.code;
  }
  return "";
}

// Operands and results are written with at most 14 significant digits, so
// that parse_number reads them exactly.
struct ArithmeticCase {
  const char* a;
  char op;
  const char* b;
  const char* result;
};

Decimal apply(Decimal a, char op, Decimal b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    default:
      return a / b;
  }
}

TEST(DecimalArithmetic, RoundsEveryResultTo14DigitsHalvesAwayFromZero) {
  const ArithmeticCase cases[] = {
      {"1E13", '+', "0.5", "10000000000001"},
      {"-1E13", '-', "0.5", "-10000000000001"},
      {"1E13", '+', "0.4", "1E13"},
      {"1E13", '+', "0.50000000000001", "10000000000001"},
      {"1E13", '-', "0.5", "9999999999999.5"},
      {"1E14", '-', "0.5", "1E14"},
      {"1E14", '-', "0.50000000000001", "99999999999999"},
      {"0.1", '+', "0.2", "0.3"},
      {"999999999999.99", '+', "0.01", "1E12"},
      {"123456789012.34", '+', "0.01", "123456789012.35"},
      {"-5", '+', "3", "-2"},
      {"3", '-', "5", "-2"},
      {"1.25", '-', "1.25", "0"},
      {"1E20", '+', "1", "1E20"},
      {"1", '+', "1E-30", "1"},
      {"1E13", '-', "1E-9", "1E13"},
      {"12345678901234", '+', "0", "12345678901234"},
      {"0", '-', "7.5", "-7.5"},
      {"1.5", '*', "1.5", "2.25"},
      {"0.1", '*', "0.1", "0.01"},
      {"0.5", '*', "20000000000001", "10000000000001"},
      {"-0.5", '*', "20000000000001", "-10000000000001"},
      {"1.0000000000001", '*', "1.0000000000001", "1.0000000000002"},
      {"99999999999999", '*', "99999999999999", "99999999999998E14"},
      {"-3", '*', "-4", "12"},
      {"0", '*', "-4", "0"},
      {"2", '/', "3", "0.66666666666667"},
      {"-2", '/', "3", "-0.66666666666667"},
      {"1", '/', "3", "0.33333333333333"},
      {"1", '/', "7", "0.14285714285714"},
      {"2", '/', "7", "0.28571428571429"},
      {"100", '/', "3", "33.333333333333"},
      {"1", '/', "8", "0.125"},
      {"-7", '/', "2", "-3.5"},
      {"20000000000001", '/', "2", "10000000000001"},
      {"-20000000000001", '/', "-2", "10000000000001"},
      {"0", '/', "9", "0"},
      // The quotient is 0.785714285714305 and a little more: rounds up.
      {"61111111111112", '/', "77777777777777", "0.78571428571431"},
      {"-61111111111112", '/', "77777777777777", "-0.78571428571431"},
      {"1E-60", '/', "3E-10", "3.3333333333333E-51"},
      {"1E50", '/', "7E-12", "1.4285714285714E61"},
  };
  for (const auto& c : cases) {
    const Decimal got = apply(num(c.a), c.op, num(c.b));
    EXPECT_EQ(got, num(c.result)) << c.a << " " << c.op << " " << c.b << " gave "
                                  << number_text(got);
  }
}

TEST(DecimalArithmetic, ResultsAreHeldWithCanonicalParts) {
  const Decimal third = Decimal(2) / Decimal(3);
  EXPECT_EQ(third.mantissa(), 66666666666667u);
  EXPECT_EQ(third.exponent(), -14);
  const Decimal sum = num("1.10") + num("0.40");
  EXPECT_EQ(sum.mantissa(), 15u);  // trailing zeros dropped
  EXPECT_EQ(sum.exponent(), -1);
  const Decimal zero = num("-2") + Decimal(2);
  EXPECT_TRUE(zero.is_zero());
  EXPECT_FALSE(zero.is_negative());
  EXPECT_EQ(Decimal::from_parts(true, 1500, -3), num("-1.5"));
  EXPECT_EQ(Decimal(-32768), num("-32768"));
  EXPECT_EQ(-num("2.5"), num("-2.5"));
  EXPECT_EQ(num("-2.5").abs(), num("2.5"));
  // One sign, one exponent: a sum of 15 digits is rounded, one that ends in
  // a zero loses it, a sum with a zero is the other value.
  const Decimal carried = num("99999999999999") + num("7");  // 100000000000006
  EXPECT_EQ(carried.mantissa(), 10000000000001u);
  EXPECT_EQ(carried.exponent(), 1);
  const Decimal tens = num("0.15") + num("0.15");
  EXPECT_EQ(tens.mantissa(), 3u);
  EXPECT_EQ(tens.exponent(), -1);
  EXPECT_EQ(Decimal(0) + num("7"), num("7"));
  EXPECT_EQ((num("-0.25") + num("-0.5")), num("-0.75"));
  Decimal total = 0;
  total += num("10.25");
  total -= num("0.30");
  EXPECT_EQ(total, num("9.95"));
}

// Adding into a number (+=) gives the parts of operator+, and the same
// run-time error: random numbers of up to 14 digits, many of them amounts
// with up to two decimals, some with zeros at the end of their digits, of
// either sign, zeros among them, exponents anywhere in the range.
TEST(DecimalArithmetic, AddingIntoANumberIsTheSum) {
  std::mt19937_64 random(1985);
  const auto any_number = [&]() {
    const int kind = static_cast<int>(random() % 4);
    std::uint64_t mantissa = random() % 100000000000000;
    if (kind == 0) mantissa = random() % 100000;  // small amounts
    if (random() % 8 == 0) mantissa = mantissa / 1000 * 1000;
    if (random() % 16 == 0) mantissa = 0;
    int exponent = -static_cast<int>(random() % 3);  // units, tenths, cents
    if (kind == 3) {                                 // anywhere from below the range to its top
      if (random() % 2 == 0) mantissa %= 1000;
      int digits = 0;
      for (std::uint64_t m = mantissa; m != 0; m /= 10) ++digits;
      exponent = static_cast<int>(random() % static_cast<std::uint64_t>(130 - digits)) - 66;
    }
    if (kind == 2) exponent = static_cast<int>(random() % 9) - 4;
    return Decimal::from_parts(random() % 2 == 0, mantissa, exponent);
  };
  // And near the top of the range, where a sum may overflow.
  std::vector<std::pair<Decimal, Decimal>> pairs;
  for (int exponent = 40; exponent <= 62; ++exponent) {
    for (std::uint64_t mantissa = 9; mantissa < 100000000000000; mantissa = mantissa * 10 + 9) {
      for (int shift = -2; shift <= 2; ++shift) {
        Decimal a, b;  // (a number beyond the range is not made)
        if (error_of([&] {
              a = Decimal::from_parts(false, mantissa, exponent);
              b = Decimal::from_parts(false, mantissa / 9 * 5, exponent + shift);
            }).empty())
          pairs.emplace_back(a, b);
      }
    }
  }
  for (int round = 0; round < 50000; ++round) pairs.emplace_back(any_number(), any_number());
  for (const auto& pair : pairs) {
    const Decimal a = pair.first, b = pair.second;
    Decimal expected, got = a;
    const std::string expected_error = error_of([&] { expected = a + b; });
    const std::string error = error_of([&] { got += b; });
    const auto sum = [&] { return number_text(a) + " + " + number_text(b); };
    ASSERT_EQ(error, expected_error) << sum();
    if (!error.empty()) continue;
    ASSERT_EQ(got.sign_negative(), expected.sign_negative()) << sum();
    ASSERT_EQ(got.mantissa(), expected.mantissa()) << sum();
    ASSERT_EQ(got.exponent(), expected.exponent()) << sum();
  }
}

TEST(DecimalArithmetic, ExponentRangeEndsInZeroOrOverflow) {
  const Decimal largest = num("9.9999999999999E62");
  const Decimal smallest = num("1E-65");
  EXPECT_FALSE(largest.is_zero());
  EXPECT_FALSE(smallest.is_zero());
  EXPECT_TRUE((smallest / Decimal(10)).is_zero());
  EXPECT_TRUE((smallest * num("0.1")).is_zero());
  EXPECT_TRUE(num("1E-66").is_zero());
  EXPECT_EQ(error_of([&] { (void)(largest + num("1E49")); }), "OV");
  EXPECT_EQ(error_of([&] { (void)(num("1E62") * Decimal(10)); }), "OV");
  EXPECT_EQ(error_of([&] { (void)(-largest - largest); }), "OV");
  EXPECT_EQ(error_of([&] { (void)(largest / num("0.1")); }), "OV");
  EXPECT_EQ(error_of([] { (void)num("1E63"); }), "OV");
  EXPECT_EQ(error_of([&] { (void)(largest + smallest); }), "");
  // Near either end the digits decide: 1.1E-65 is 0.11 x 10^-64, still in
  // range, where 1E-66 is not; 14 digits at 10^49 stay below 10^63, at 10^50
  // they do not, and neither does 10^63 itself.
  EXPECT_EQ(Decimal::from_parts(false, 11, -66), num("1.1E-65"));
  EXPECT_FALSE(Decimal::from_parts(false, 11, -66).is_zero());
  EXPECT_TRUE(Decimal::from_parts(false, 1, -66).is_zero());
  EXPECT_EQ(Decimal::from_parts(false, 12345678901234, 49) + Decimal::from_parts(false, 1, 49),
            Decimal::from_parts(false, 12345678901235, 49));
  EXPECT_EQ(error_of([] { (void)Decimal::from_parts(false, 12345678901234, 50); }), "OV");
  EXPECT_EQ(error_of([] { (void)Decimal::from_parts(true, 10000000000000, 50); }), "OV");
  EXPECT_EQ(Decimal::from_parts(true, 1000000000000, 50), num("-1E62"));
  // Sums of one sign at one exponent: a digit more at the top of the range
  // is an overflow, also when the mantissas are short.
  EXPECT_EQ(error_of([] { (void)(num("9E62") + num("9E62")); }), "OV");
  EXPECT_EQ(error_of([] { (void)(num("-5E62") + num("-5E62")); }), "OV");
  EXPECT_EQ(num("9E49") + num("9E49"), num("1.8E50"));
  EXPECT_EQ(num("4E62") + num("5E62"), num("9E62"));
}

TEST(DecimalArithmetic, DivisionByZeroRaisesD0) {
  EXPECT_EQ(error_of([] { (void)(Decimal(1) / Decimal(0)); }), "D0");
  EXPECT_EQ(error_of([] { (void)(Decimal(0) / Decimal(0)); }), "D0");
}

TEST(DecimalComparison, IsNumericallyExact) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // -1 a < b, 0 equal, 1 a > b
  };
  const Case cases[] = {
      {"1", "2", -1},
      {"-2", "-1", -1},
      {"-1", "0", -1},
      {"0", "1E-65", -1},
      {"-1E-65", "0", -1},
      {"0.09999999999999", "0.1", -1},
      {"99999999999999", "1E20", -1},
      {"-1E20", "-99999999999999", -1},
      {"1.50", "1.5", 0},
      {"-0", "0", 0},
      {"100", "1E2", 0},
      {"12345678901234", "12345678901233", 1},
      {"12345678901234", "1234567890123.5", 1},
      {"0.00001", "0.000011", -1},
      {"99999.999999999", "100000", -1},
      {"-100000", "-99999.999999999", -1},
      {"1.00001", "1.000010", 0},
  };
  for (const auto& c : cases) {
    const Decimal a = num(c.a);
    const Decimal b = num(c.b);
    EXPECT_EQ(a < b, c.order < 0) << c.a << " vs " << c.b;
    EXPECT_EQ(a > b, c.order > 0) << c.a << " vs " << c.b;
    EXPECT_EQ(a == b, c.order == 0) << c.a << " vs " << c.b;
    EXPECT_EQ(a <= b, c.order <= 0) << c.a << " vs " << c.b;
    EXPECT_EQ(a >= b, c.order >= 0) << c.a << " vs " << c.b;
    EXPECT_EQ(a != b, c.order != 0) << c.a << " vs " << c.b;
  }
}

// Reports treat an amount below 0.005 in absolute value as zero.
TEST(DecimalComparison, ZeroAmountsAreThoseBelowTheThreshold) {
  const std::pair<const char*, bool> cases[] = {
      {"0", true},
      {"0.004", true},
      {"-0.004", true},
      {"0.0049", true},
      {"0.00499999999999", true},
      {"1E-60", true},
      {"0.005", false},
      {"-0.005", false},
      {"0.0050000000001", false},
      {"12", false},
      {"-1E20", false},
      {"0.01", false},
      {"-0.01", false},
      {"0.009", false},
      {"0.1", false},
      {"-35.3", false},
  };
  for (const auto& [text, zero] : cases) EXPECT_EQ(is_zero_amount(num(text)), zero) << text;
}

TEST(DecimalConversion, ToIntegerRoundsHalvesAwayWithin16Bits) {
  struct Case {
    const char* value;
    int result;
  };
  const Case cases[] = {
      {"2.5", 3},
      {"-2.5", -3},
      {"2.4999", 2},
      {"0.5", 1},
      {"0.49999999999999", 0},
      {"-0.5", -1},
      {"1E-30", 0},
      {"0", 0},
      {"32767", 32767},
      {"32767.4", 32767},
      {"-32768", -32768},
      {"-32768.4", -32768},
      {"12", 12},
      {"1E4", 10000},
  };
  for (const auto& c : cases) EXPECT_EQ(num(c.value).to_integer(), c.result) << c.value;
  for (const char* big : {"32767.5", "-32768.5", "40000", "1E5", "-1E20"}) {
    EXPECT_EQ(error_of([&] { (void)num(big).to_integer(); }), "OV") << big;
  }
}

TEST(DecimalConversion, TruncatedAndRounded) {
  struct Case {
    const char* value;
    const char* truncated;
    int places;
    const char* rounded;
  };
  const Case cases[] = {
      {"2.75", "2", 0, "3"},
      {"-2.75", "-2", 1, "-2.8"},
      {"0.9", "0", 0, "1"},
      {"12.345", "12", 2, "12.35"},
      {"-12.345", "-12", 2, "-12.35"},
      {"0.005", "0", 2, "0.01"},
      {"0.004", "0", 2, "0"},
      {"0.0049999", "0", 2, "0"},
      {"99.995", "99", 2, "100"},
      {"1E-40", "0", 2, "0"},
      {"1E20", "1E20", 2, "1E20"},
      {"12345.678", "12345", 5, "12345.678"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(num(c.value).truncated(), num(c.truncated)) << c.value;
    EXPECT_EQ(num(c.value).rounded(c.places), num(c.rounded)) << c.value << " to " << c.places;
  }
}

TEST(NumberText, GeneralFormInFilesAndOnTheConsole) {
  struct Case {
    const char* value;
    const char* text;
    const char* console;
  };
  const Case cases[] = {
      {"0", "0", " 0"},
      {"5", "5", " 5"},
      {"-1", "-1", "-1"},
      {"1234.5", "1234.5", " 1234.5"},
      {"-1234.5", "-1234.5", "-1234.5"},
      {"12.345678901234", "12.3456789012", " 12.3456789012"},
      {"0.5", "0.5", " 0.5"},
      {"0.0123", "0.0123", " 0.0123"},
      {"100", "100", " 100"},
      {"1E5", "100000", " 100000"},
      {"999999999999", "999999999999", " 999999999999"},
      {"999999999999.5", "1E12", " 1E 12"},
      {"-999999999999.99", "-1E12", "-1E 12"},
      {"12345678901234", "1.23456789012E13", " 1.23456789012E 13"},
      {"0.01", "0.01", " 0.01"},
      {"0.00999", "9.99E-03", " 9.99E-03"},
      {"0.005", "5E-03", " 5E-03"},
      {"-0.005", "-5E-03", "-5E-03"},
      {"0.00999999999999", "9.99999999999E-03", " 9.99999999999E-03"},
      {"0.009999999999995", "0.01", " 0.01"},
      {"1E-65", "1E-65", " 1E-65"},
      {"1.5E20", "1.5E20", " 1.5E 20"},
      {"123456789.12", "123456789.12", " 123456789.12"},
      // 14 digits shown as 12: the zeros that the rounding leaves go.
      {"1.0000000000004", "1", " 1"},
      {"-2.5000000000049", "-2.5", "-2.5"},
      {"0.012340000000004", "0.01234", " 0.01234"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_text(num(c.value)), c.text) << c.value;
    EXPECT_EQ(console_number(num(c.value)), c.console) << c.value;
    char room[40];
    EXPECT_EQ(std::string(room, number_text_into(room, num(c.value))), c.text) << c.value;
  }
}

// A whole number printed as such has the console form of its Decimal.
TEST(NumberText, WholeNumbersHaveTheConsoleFormOfTheirDecimal) {
  std::vector<int> values = {0,         1,          -1,     9,          10,
                             -10,       99,         100,    1000,       10103,
                             999999999, 1000000000, -32768, 2147483647, -2147483647 - 1};
  for (unsigned x = 12345; values.size() < 5000; x = x * 1103515245u + 12345u) {
    values.push_back(int(x));
    values.push_back(int(x >> (x % 31)));
  }
  for (const int n : values) {
    char out[16];
    const std::size_t length = whole_number_into(out, n);
    EXPECT_EQ(std::string(out, length), console_number(Decimal(n))) << n;
  }
}

TEST(ParseNumber, ReadsTheLeadingNumberAndDropsExtraDigits) {
  struct Case {
    const char* text;
    bool negative;
    std::uint64_t mantissa;
    int exponent;
  };
  const Case cases[] = {
      {"101A", false, 101, 0},
      {"101 ", false, 101, 0},
      {"1,000", false, 1, 0},
      {"1E2", false, 1, 2},
      {"", false, 0, 0},
      {"ABC", false, 0, 0},
      {"- ", false, 0, 0},
      {"-0", false, 0, 0},
      {"   -12.5", true, 125, -1},
      {"+7", false, 7, 0},
      {".5", false, 5, -1},
      {"1.5e-2", false, 15, -3},
      {"1E+2", false, 1, 2},
      {"1E", false, 1, 0},
      {"5-3", false, 5, 0},
      {"1.2.3", false, 12, -1},
      {"12 5", false, 12, 0},
      {"000123", false, 123, 0},
      {"12345678901234567", false, 12345678901234, 3},
      {"99999999999999.9", false, 99999999999999, 0},
      {"0.123456789012349", false, 12345678901234, -14},
      {"0.0012345678901234567", false, 12345678901234, -16},
      {"-2.50E1", true, 25, 0},
      {"1E-66", false, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_number(c.text), Decimal::from_parts(c.negative, c.mantissa, c.exponent))
        << '"' << c.text << "\" read as " << number_text(parse_number(c.text));
  }
}

// parse_number_within gives parse_number's value in the same parts (sign,
// digits, exponent) for every text, short or not, number or not: texts of
// up to 10 characters of signs, digits (many "0"s), points, blanks and an
// exponent letter, each standing after 8 other characters; the same
// run-time error where parse_number has one.
TEST(ParseNumber, WithinALongerTextAsOnItsOwn) {
  std::mt19937 random(1985);
  const std::string fixed[] = {"0",        "00",       "-0",    "-",      "+",        ".",
                               "5.",       ".5",       "35.30", "100",    "-12.5",    "99999999",
                               "12345678", "0.000001", "1.2.3", "1E2",    "9E99",     "- 5",
                               " 5",       "+-5",      "-.50",  "8.0000", "12345.678"};
  std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 11, ' ');
    for (char& c : text) c = "0000123456789..-+ E"[random() % 19];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const std::string data = std::string("ABC=*~1.") + text + "*";
    const std::string_view view = std::string_view(data).substr(8, text.size());
    std::string expected_error, error;
    Decimal expected, got;
    try {
      expected = parse_number(view);
    } catch (const RunTimeError& e) {
      expected_error = e.code;
    }
    try {
      got = parse_number_within(view);
    } catch (const RunTimeError& e) {
      error = e.code;
    }
    EXPECT_EQ(error, expected_error) << '"' << text << '"';
    EXPECT_EQ(got.sign_negative(), expected.sign_negative()) << '"' << text << '"';
    EXPECT_EQ(got.mantissa(), expected.mantissa()) << '"' << text << '"';
    EXPECT_EQ(got.exponent(), expected.exponent()) << '"' << text << '"';
  }
}

TEST(FindPattern, MatchesAtOrAfterStart) {
  struct Case {
    const char* pattern;
    const char* text;
    int start;
    int position;
  };
  const Case cases[] = {
      {"#", "AB3C", 1, 3},
      {"!", "12a", 1, 3},
      {"!", "12Z", 1, 3},
      {"!", "12 3", 1, 0},
      {"!!", "A1BC", 1, 3},
      {"?", "XY", 2, 2},
      {"##/##", "AT 12/31", 1, 4},
      {"\\#", "1#2", 1, 2},
      {"\\?", "A?B", 1, 2},
      {"\\?", "AB", 1, 0},
      {"\\\\", "a\\b", 1, 2},
      {"*", "A*B", 1, 2},
      {"a", "ABC", 1, 0},
      {"AB", "xxABxAB", 4, 6},
      {"AB", "xxAB", 3, 3},
      {"C", "ABC", 3, 3},
      {"", "ABC", 1, 0},
      {"A", "ABC", 4, 0},
      {"A", "", 1, 0},
      {"ABCD", "ABC", 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find_pattern(c.pattern, c.text, c.start), c.position)
        << '"' << c.pattern << "\" in \"" << c.text << "\" from " << c.start;
  }
}

TEST(ToUpper, ChangesOnlyLettersAToZ) {
  EXPECT_EQ(to_upper("abc xyz"), "ABC XYZ");
  EXPECT_EQ(to_upper("Mixed-123"), "MIXED-123");
  EXPECT_EQ(to_upper("{`@[\xe4"), "{`@[\xe4");
  EXPECT_EQ(to_upper(""), "");
}

TEST(TextCompare, ShorterIsLessThenByCode) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  const Case cases[] = {
      {"B", "AA", -1},  {"10", "9", 1},     {"100 ", "99  ", -1}, {"", "A", -1},
      {"", "", 0},      {"ABC", "ABD", -1}, {"ABC", "ABC", 0},    {"a", "B", 1},
      {"\x80", "z", 1}, {"z", "\x80", -1},  {"-", "1", -1},
  };
  for (const auto& c : cases) {
    const int got = text_compare(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.order) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(text_less(c.a, c.b), c.order < 0) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

TEST(FormatPicture, RoundsGroupsAlignsAndOverflows) {
  struct Case {
    std::string_view picture;
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      {menu_picture, "1234.5", "     1,234.50"},
      {menu_picture, "-1234567.891", "-1,234,567.89"},
      {menu_picture, "0", "         0.00"},
      {menu_picture, "12345678.9", "12,345,678.90"},
      {menu_picture, "100", "       100.00"},
      {menu_picture, "99999999.99", "99,999,999.99"},
      {menu_picture, "-9999999.99", "-9,999,999.99"},
      {menu_picture, "-0.001", "        -0.00"},
      {menu_picture, "-0.004", "        -0.00"},
      {menu_picture, "0.005", "         0.01"},
      {menu_picture, "12.345", "        12.35"},
      {menu_picture, "-12.345", "       -12.35"},
      {menu_picture, "0.5", "         0.50"},
      {menu_picture, "100000000", "% 100000000"},
      {menu_picture, "99999999.995", "% 100000000"},
      {menu_picture, "-10000000", "%-10000000"},
      {menu_picture, "1E20", "% 1E 20"},
      {report_picture, "999999999.99", "999,999,999.99"},
      {report_picture, "-99999999.99", "-99,999,999.99"},
      {report_picture, "-123456789.12", "%-123456789.12"},
      {report_picture, "1000", "      1,000.00"},
      {report_picture, "-0.001", "         -0.00"},
      {ledger_picture, "999999999.99", "999,999,999.99"},
      {ledger_picture, "1234567", "  1,234,567.00"},
      {ledger_picture, "1000000000", "% 1000000000"},
      {report_picture, "999999.995", "  1,000,000.00"},
      {report_picture, "-0.005", "         -0.01"},
      {report_picture, "0.00499999999999", "          0.00"},
      {report_picture, "1E-20", "          0.00"},
      {report_picture, "1.2E5", "    120,000.00"},
      {report_picture, "12345678901234", "% 1.23456789012E 13"},
      {"#####.##", "1234.5", " 1234.50"},
      {"###", "12.6", " 13"},
      {"###,###", "1234", "  1,234"},
      {"###,###", "1234567", "% 1234567"},
      {"##.", "7", " 7."},
      // No place before the point: nothing fits; one place: no "-" fits.
      {".##", "0.5", "% 0.5"},
      {"#", "-1", "%-1"},
      {"##", "-1", "-1"},
      {"####################", "1E17", "  100000000000000000"},
      // 14 digits and two decimals: 18 digits of hundredths, then 19.
      {"#######################.##", "99999999999999E2", "       9999999999999900.00"},
      {"#######################.##", "-99999999999999E3", "     -99999999999999000.00"},
      {std::string_view("##################################################.##", 53), "5",
       "                                                 5.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_picture(c.picture, num(c.value)), c.text)
        << c.value << " in \"" << c.picture << '"';
    // The same picture in a text of its own gives the same.
    EXPECT_EQ(format_picture(std::string(c.picture), num(c.value)), c.text)
        << c.value << " in \"" << c.picture << '"';
    // Written in place: the same text, and nothing past the room it asks for.
    std::string room(picture_room(c.picture) + 8, '@');
    const std::size_t n = format_picture_into(room.data(), c.picture, num(c.value));
    EXPECT_EQ(room.substr(0, n), c.text) << c.value << " in \"" << c.picture << '"';
    EXPECT_EQ(room.substr(picture_room(c.picture)), "@@@@@@@@") << c.value;
  }
}

}  // namespace

namespace {

// The sort of the posting run and of the ledger sort as it was first
// written: a Shell sort of positions 1..n, gaps (G - 1) / 2 for the smallest
// power of two G at least n, then (gap - 1) / 2.
void shell_sort(std::vector<std::string>& table, int n) {
  int g = 2;
  while (g < n) g *= 2;
  int gap = n == 2 ? 1 : (g - 1) / 2;
  for (; gap > 0; gap = (gap - 1) / 2) {
    for (int i = 1; i <= n - gap; ++i) {
      for (int j = i; j >= 1 && text_less(table[j + gap], table[j]); j -= gap) {
        std::swap(table[j], table[j + gap]);
      }
    }
  }
}

// Tables full of equal texts and of texts that differ only in length or in
// one character code above 127: sorted, they are exactly the table the
// Shell sort gives, position by position, and position 0 is left alone.
TEST(SortTexts, GivesTheShellSortsTableWithEqualKeysAndShorterFirst) {
  std::mt19937 random(1985);
  for (int n : {0, 1, 2, 3, 7, 100, 1500, 6046}) {
    for (int alphabet : {1, 2, 5}) {
      std::vector<std::string> table(std::size_t(n) + 1);
      table[0] = "unused";
      for (int i = 1; i <= n; ++i) {
        std::string text(random() % 4, 'a');
        for (char& c : text) c = "ab\xe9zA"[random() % alphabet];
        table[i] = text;
      }
      std::vector<std::string> expected = table;
      shell_sort(expected, n);
      sort_texts(table, 1, std::size_t(n));
      EXPECT_EQ(table, expected) << n << " texts of " << alphabet << " characters";
    }
  }
}

// Longer texts, alike up to the 7th, 8th, 9th, 16th, 17th or a later
// character and differing there, in lengths about 8 and 16 characters: the
// same table as the Shell sort gives.
TEST(SortTexts, LongerTextsAlikeUpToAnyPosition) {
  std::mt19937 random(1986);
  for (int n : {2, 50, 3000}) {
    std::vector<std::string> table(std::size_t(n) + 1);
    table[0] = "unused";
    const std::string base = "8501150123412345678901";
    for (int i = 1; i <= n; ++i) {
      const std::size_t length = std::size_t(
          std::vector<int>{0, 1, 7, 8, 9, 15, 16, 17, 21, 22}[std::size_t(random() % 10)]);
      std::string text = base.substr(0, length);
      if (length > 0 && random() % 3 != 0) {
        const std::size_t at = std::size_t(random() % length);
        const char changes[] = {'0', '\x7f', '\x80', '\xff', '9'};
        text[at] = changes[random() % 5];
      }
      table[std::size_t(i)] = text;
    }
    std::vector<std::string> expected = table;
    shell_sort(expected, n);
    sort_texts(table, 1, std::size_t(n));
    EXPECT_EQ(table, expected) << n << " texts";
    EXPECT_EQ(table[0], "unused");
  }
}

}  // namespace
