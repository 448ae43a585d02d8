/*
 * Builds the program's text tables once, on the first lookup, and hands out references into them
 * chosen by one process-wide atomic language flag. Each raw English and Korean text passes through
 * ApplySystemWording while the table is built, so lookups never rewrite anything. Ids outside the
 * table get a shared empty text. The language flag comes from the Language setting, or from the
 * locale environment read once and kept.
 */
#include "core/text/strings.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <iterator>

#include "core/text/string_tables.h"
#include "core/text/system_wording.h"

namespace Quarlo::View {

namespace {

struct StringTable {
  std::array<std::string, kStringCount> english;
  std::array<std::string, kStringCount> korean;
};

// Built on the first call from any lookup and never again; the language makes a static local's
// initialisation happen once even when threads race, so the returned references last the process.
// Each language is rewritten with its own flag, so only English replacements get a sentence
// capital.
const StringTable& Table() {
  static const StringTable table = [] {
    StringTable built;
    for (int id = 0; id < kStringCount; ++id) {
      built.english[id] = ApplySystemWording(kEnglishTexts[id], false);
      built.korean[id] = ApplySystemWording(kKoreanTexts[id], true);
    }
    return built;
  }();
  return table;
}

// Korean until SetKoreanStrings says otherwise. Relaxed order is enough because no other data is
// published through the flag.
std::atomic<bool> gKorean{true};

// One static empty string, so an out-of-range id still yields a reference that lives as long as
// the tables.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

// An unset variable becomes an empty view, which LocaleIsKorean passes over to the next variable.
std::string_view EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

const std::string& TextIn(int id, bool korean) {
  if (id < 0 || id >= kStringCount) return EmptyText();
  return korean ? Table().korean[id] : Table().english[id];
}

const std::string& Text(int id) { return TextIn(id, KoreanStrings()); }

// Example: "{0} of {1}" with arguments "3" and "10" gives "3 of 10".
std::string FillPlaceholders(std::string_view text, std::span<const std::string_view> arguments) {
  std::string result(text);
  size_t index = 0;
  for (std::string_view argument : arguments) {
    std::string placeholder = std::to_string(index++);
    placeholder.insert(placeholder.begin(), '{');
    placeholder.push_back('}');
    size_t at = 0;
    while ((at = result.find(placeholder, at)) != std::string::npos) {
      result.replace(at, placeholder.size(), argument);
      at += argument.size();
    }
  }
  return result;
}

std::string FormatText(int id, std::initializer_list<std::string_view> arguments) {
  return FillPlaceholders(Text(id), std::span(arguments.begin(), arguments.size()));
}

void SetKoreanStrings(bool korean) { gKorean.store(korean, std::memory_order_relaxed); }

bool KoreanStrings() { return gKorean.load(std::memory_order_relaxed); }

// Example: command 3 is labelled by string 276 + 3 = 279.
const std::string& CommandLabel(int command) {
  if (command < 0 || command >= kCommandLabelCount) return EmptyText();
  return Text(kFirstCommandLabel + command);
}

const std::string& MenuGroupName(int group) {
  constexpr int kNamedGroups = 3;
  if (group < 0 || group >= kNamedGroups) return Text(TextId::OtherCommandGroup);
  return Text(TextId::FirstCommandGroup + group);
}

bool ChooseKorean(LanguageChoice languageSetting, bool systemKorean) {
  return languageSetting == LanguageChoice::Korean ||
         (languageSetting == LanguageChoice::System && systemKorean);
}

bool LocaleIsKorean(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) {
  // Example: LC_ALL empty and LC_MESSAGES "ko_KR.UTF-8" picks LC_MESSAGES, whose third character
  // '_' makes it Korean; LANG is not looked at.
  std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
  if (!locale.starts_with("ko")) return false;
  // "ko" must be the whole language code: "kok_IN" is Konkani.
  return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@' || locale[2] == '-';
}

bool SystemLanguageIsKorean() {
  static const bool korean = LocaleIsKorean(EnvValue("LC_ALL"), EnvValue("LC_MESSAGES"), EnvValue("LANG"));
  return korean;
}

void ApplyLanguage(LanguageChoice languageSetting) {
  SetKoreanStrings(ChooseKorean(languageSetting, SystemLanguageIsKorean()));
}

}  // namespace Quarlo::View
