#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace roofspan {

// Code page 932 bytes of the characters the program's texts use beyond ASCII.
// The texts are written in UTF-8 in the sources and turned into these bytes while
// compiling, so that no escape processing ever sees a 0x5C second byte.
struct ShiftJisCode {
  char32_t unicode;
  std::uint16_t code;
};

inline constexpr ShiftJisCode kShiftJisCodes[] = {
    {0x3000, 0x8140},  // 　
    {0x3001, 0x8141},  // 、
    {0x3002, 0x8142},  // 。
    {0x3044, 0x82A2},  // い
    {0x3046, 0x82A4},  // う
    {0x304B, 0x82A9},  // か
    {0x304E, 0x82AC},  // ぎ
    {0x304F, 0x82AD},  // く
    {0x3052, 0x82B0},  // げ
    {0x3055, 0x82B3},  // さ
    {0x3057, 0x82B5},  // し
    {0x3059, 0x82B7},  // す
    {0x3060, 0x82BE},  // だ
    {0x3061, 0x82BF},  // ち
    {0x3064, 0x82C2},  // つ
    {0x3067, 0x82C5},  // で
    {0x306A, 0x82C8},  // な
    {0x306B, 0x82C9},  // に
    {0x306E, 0x82CC},  // の
    {0x306F, 0x82CD},  // は
    {0x307E, 0x82DC},  // ま
    {0x3082, 0x82E0},  // も
    {0x3088, 0x82E6},  // よ
    {0x308A, 0x82E8},  // り
    {0x308B, 0x82E9},  // る
    {0x3092, 0x82F0},  // を
    {0x3093, 0x82F1},  // ん
    {0x30A8, 0x8347},  // エ
    {0x30B9, 0x8358},  // ス
    {0x30C8, 0x8367},  // ト
    {0x30CB, 0x836A},  // ニ
    {0x30D1, 0x8370},  // パ
    {0x30E1, 0x8381},  // メ
    {0x30E2, 0x8382},  // モ
    {0x30E5, 0x8385},  // ュ
    {0x30E9, 0x8389},  // ラ
    {0x30F3, 0x8393},  // ン
    {0x30FB, 0x8145},  // ・
    {0x30FC, 0x815B},  // ー
    {0x4E00, 0x88EA},  // 一
    {0x4E0B, 0x89BA},  // 下
    {0x4E86, 0x97B9},  // 了
    {0x4EE5, 0x88C8},  // 以
    {0x4FC2, 0x8C57},  // 係
    {0x5168, 0x9153},  // 全
    {0x518D, 0x8DC4},  // 再
    {0x529B, 0x97CD},  // 力
    {0x534A, 0x94BC},  // 半
    {0x5358, 0x9250},  // 単
    {0x5370, 0x88F3},  // 印
    {0x539A, 0x8CFA},  // 厚
    {0x53F7, 0x8D86},  // 号
    {0x540C, 0x93AF},  // 同
    {0x57FA, 0x8AEE},  // 基
    {0x5B57, 0x8E9A},  // 字
    {0x5C4B, 0x89AE},  // 屋
    {0x5DE6, 0x8DB6},  // 左
    {0x5EA6, 0x9378},  // 度
    {0x5FDC, 0x899E},  // 応
    {0x6298, 0x90DC},  // 折
    {0x6301, 0x8E9D},  // 持
    {0x6570, 0x9094},  // 数
    {0x65AD, 0x9266},  // 断
    {0x66F2, 0x8BC8},  // 曲
    {0x672A, 0x96A2},  // 未
    {0x677F, 0x94C2},  // 板
    {0x679C, 0x89CA},  // 果
    {0x6839, 0x8DAA},  // 根
    {0x6881, 0x97C0},  // 梁
    {0x6B21, 0x8E9F},  // 次
    {0x6CE8, 0x928D},  // 注
    {0x6E80, 0x969E},  // 満
    {0x6E96, 0x8F80},  // 準
    {0x7247, 0x95D0},  // 片
    {0x7528, 0x9770},  // 用
    {0x756A, 0x94D4},  // 番
    {0x793A, 0x8EA6},  // 示
    {0x7A2E, 0x8EED},  // 種
    {0x7B97, 0x8E5A},  // 算
    {0x7D14, 0x8F83},  // 純
    {0x7D42, 0x8F49},  // 終
    {0x7D50, 0x8C8B},  // 結
    {0x7D9A, 0x91B1},  // 続
    {0x8377, 0x89D7},  // 荷
    {0x884C, 0x8D73},  // 行
    {0x8868, 0x955C},  // 表
    {0x89D2, 0x8A70},  // 角
    {0x8A08, 0x8C76},  // 計
    {0x9023, 0x9841},  // 連
    {0x9078, 0x9149},  // 選
    {0x91CD, 0x8F64},  // 重
    {0x964D, 0x8D7E},  // 降
    {0x9762, 0x96CA},  // 面
    {0x985E, 0x97DE},  // 類
    {0xFF08, 0x8169},  // （
    {0xFF09, 0x816A},  // ）
    {0xFF0D, 0x817C},  // －
    {0xFF12, 0x8251},  // ２
    {0xFF1A, 0x8146},  // ：
    {0xFF1F, 0x8148},  // ？
};

// A text in Shift-JIS, made at compile time from a UTF-8 literal.
template <std::size_t N>
struct ShiftJisText {
  char bytes[N] = {};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {bytes, size}; }
  constexpr operator std::string_view() const { return view(); }
};

namespace detail {

// constexpr, not consteval: clang 14 refuses a consteval call with an argument that is
// only constant inside the consteval sjis() below. It is still only run while compiling.
constexpr std::uint16_t shiftJisCode(char32_t unicode) {
  // Half-width katakana (the middle dot among them) are single bytes A1..DF.
  if (unicode >= 0xFF61 && unicode <= 0xFF9F)
    return static_cast<std::uint16_t>(unicode - 0xFF61 + 0xA1);
  for (const ShiftJisCode& entry : kShiftJisCodes) {
    if (entry.unicode == unicode) return entry.code;
  }
  throw "character missing from kShiftJisCodes";
}

}  // namespace detail

// The Shift-JIS bytes of a UTF-8 literal; a character without a code fails to compile.
template <std::size_t N>
consteval ShiftJisText<N> sjis(const char8_t (&utf8)[N]) {
  ShiftJisText<N> text;
  std::size_t i = 0;
  while (i + 1 < N) {
    unsigned lead = utf8[i];
    char32_t unicode;
    if (lead < 0x80) {
      text.bytes[text.size++] = static_cast<char>(lead);
      ++i;
      continue;
    } else if (lead >= 0xE0) {
      unicode = ((lead & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      i += 3;
    } else {
      unicode = ((lead & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      i += 2;
    }
    std::uint16_t code = detail::shiftJisCode(unicode);
    if (code > 0xFF) text.bytes[text.size++] = static_cast<char>(code >> 8);
    text.bytes[text.size++] = static_cast<char>(code & 0xFF);
  }
  return text;
}

}  // namespace roofspan

namespace roofspan {

// A UTF-8 literal as a template argument, so that a text written once in the sources
// can be had in both encodings.
template <std::size_t N>
struct Utf8Literal {
  char8_t chars[N] = {};
  // NOLINTNEXTLINE(google-explicit-constructor): written as the literal itself.
  consteval Utf8Literal(const char8_t (&utf8)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = utf8[i];
  }
};

namespace detail {

template <std::size_t N>
consteval ShiftJisText<N> utf8Bytes(const char8_t (&utf8)[N]) {
  ShiftJisText<N> text;  // the same storage serves: bytes and their count
  for (std::size_t i = 0; i + 1 < N; ++i) text.bytes[text.size++] = static_cast<char>(utf8[i]);
  return text;
}

template <Utf8Literal kText>
inline constexpr auto kUtf8Bytes = utf8Bytes(kText.chars);

template <Utf8Literal kText>
inline constexpr auto kShiftJisBytes = sjis(kText.chars);

}  // namespace detail

// One text in the two encodings the program writes: UTF-8 for the machine-readable
// formats and the drawn pages, Shift-JIS for the records.
struct TextForms {
  std::string_view utf8;
  std::string_view shiftJis;
};

// The text of a UTF-8 literal in both forms, the Shift-JIS one made while compiling.
template <Utf8Literal kText>
inline constexpr TextForms kTextForms = {detail::kUtf8Bytes<kText>.view(),
                                         detail::kShiftJisBytes<kText>.view()};

}  // namespace roofspan
