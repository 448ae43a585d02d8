#pragma once
// Reading the usage client's request bodies in tests.

#include <string>
#include <string_view>
#include <vector>

namespace Quarlo::Test {

// The features of a body's feature_use events, in order.
inline std::vector<std::string> FeaturesIn(const std::string& body) {
  static constexpr std::string_view kKey = R"("feature":")";
  std::vector<std::string> features;
  for (size_t at = body.find(kKey); at != std::string::npos; at = body.find(kKey, at)) {
    at += kKey.size();
    features.push_back(body.substr(at, body.find('"', at) - at));
  }
  return features;
}

}  // namespace Quarlo::Test
