// The two texts of the "find by key" box in the current language.

#include "views/settings/find_by_key_texts.h"

#include "core/text/strings.h"

namespace App::SettingsText {

std::string FindByKey() { return Quarlo::View::KoreanStrings() ? "키로 찾기" : "Find by key"; }

std::string NoCommandUses(const std::string& chordText) {
  const std::string_view text =
      Quarlo::View::KoreanStrings() ? "{0} 키를 쓰는 명령이 없습니다." : "No command uses {0}.";
  const std::string_view arguments[] = {chordText};
  return Quarlo::View::FillPlaceholders(text, arguments);
}

}  // namespace App::SettingsText
