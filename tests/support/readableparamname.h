// Readable names for the cases of a parameterised test, as the fourth argument of
// INSTANTIATE_TEST_SUITE_P:
//     INSTANTIATE_TEST_SUITE_P(Cases, RuleMatch, testing::Values(...), testsupport::ReadableParamName);
// ctest and --gtest_filter then show "Suite/Test.Name/same_words" instead of gtest's dump of the
// parameter's bytes, which is unreadable and changes from run to run. The name is the case's
// `Name`, `name` or `What` member; without one, what gtest prints for the case (a PrintTo or an
// operator<< next to the case's type); without either, the case's index.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace testsupport {

// gtest takes letters, digits and underscores only: every other run of characters becomes one
// underscore, and a sign that starts a number is spelt out, so that -3, +3 and 3 stay apart.
// Long texts are cut after a word, so that a name fits a line of ctest's listing.
inline std::string SanitizedParamName(std::string_view aText)
{
    constexpr std::size_t kMaxLength = 64;
    const auto isAlnum = [](char aChar) {
        const auto c = static_cast<unsigned char>(aChar);
        return c < 0x80 && std::isalnum(c);
    };
    std::string name;
    bool gap = false;
    for (std::size_t i = 0; i < aText.size() && name.size() <= kMaxLength; ++i) {
        const char c = aText[i];
        const bool startsNumber = (c == '-' || c == '+') && i + 1 < aText.size() &&
                                  std::isdigit(static_cast<unsigned char>(aText[i + 1])) &&
                                  (i == 0 || !isAlnum(aText[i - 1]));
        if (isAlnum(c) || startsNumber) {
            if (gap && !name.empty())
                name += '_';
            gap = false;
            name += startsNumber ? (c == '-' ? "minus" : "plus") : std::string(1, c);
        } else {
            gap = true;
        }
    }
    if (name.size() > kMaxLength) {
        // At a word's end where there is one, so that no word is left half.
        const std::size_t lastGap = name.rfind('_', kMaxLength);
        name.resize(lastGap != std::string::npos && lastGap > kMaxLength / 2 ? lastGap : kMaxLength);
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

namespace detail {

inline std::string Text(const char* aText) { return aText != nullptr ? aText : ""; }
inline std::string Text(std::string_view aText) { return std::string(aText); }
inline std::string Text(const std::string& aText) { return aText; }
inline std::string Text(const QByteArray& aText) { return aText.toStdString(); }
inline std::string Text(const QString& aText) { return aText.toStdString(); }

template <class T>
concept HasName = requires(const T& aCase) { detail::Text(aCase.Name); };
template <class T>
concept HasLowerCaseName = requires(const T& aCase) { detail::Text(aCase.name); };
template <class T>
concept HasWhat = requires(const T& aCase) { detail::Text(aCase.What); };

template <class T>
struct IsTuple : std::false_type
{};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type
{};

template <class T>
std::string Describe(const T& aCase)
{
    if constexpr (HasName<T>) {
        return Text(aCase.Name);
    } else if constexpr (HasLowerCaseName<T>) {
        return Text(aCase.name);
    } else if constexpr (HasWhat<T>) {
        return Text(aCase.What);
    } else if constexpr (IsTuple<T>::value) {
        // Combine()'s cases: the parts' names in a row.
        std::string joined;
        std::apply([&joined](const auto&... aPart) { ((joined += Describe(aPart) + '_'), ...); }, aCase);
        return joined;
    } else {
        // gtest prints a type it has no printer for as its bytes: no name to take from that.
        const std::string printed = ::testing::PrintToString(aCase);
        return printed.find("-byte object <") == std::string::npos ? printed : std::string();
    }
}

} // namespace detail

struct TReadableParamName
{
    template <class TParam>
    std::string operator()(const ::testing::TestParamInfo<TParam>& aInfo) const
    {
        const std::string name = SanitizedParamName(detail::Describe(aInfo.param));
        return name.empty() ? std::to_string(aInfo.index) : name;
    }
};

inline constexpr TReadableParamName ReadableParamName{};

} // namespace testsupport
