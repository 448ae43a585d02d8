#pragma once
// Reads an XML document from bytes with expat and hands its elements and text to a handler, for small
// metadata files found inside archives (ComicInfo.xml). Untrusted documents gain nothing from a DTD: one
// is refused outright, so no entity is ever declared or expanded and nothing outside the bytes is read.

#include <cstdint>
#include <span>
#include <string_view>

namespace Quarlo::Platform {

enum class XmlStatus : uint8_t {
  Ok,
  Malformed,  // not well-formed XML, or in an encoding expat does not know
  Refused,    // a document type declaration or an entity declaration
  TooDeep,    // elements nested deeper than kXmlMaxDepth
  TooLarge,   // more bytes than kXmlMaxBytes
};

inline constexpr size_t kXmlMaxDepth = 64;
inline constexpr size_t kXmlMaxBytes = size_t{1} << 20;

struct XmlAttribute {
  std::string_view name;
  std::string_view value;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // Called by ReadXml for each start tag, with its attributes in document order (decoded to UTF-8).
  virtual void Start(std::string_view name, std::span<const XmlAttribute> attributes) = 0;
  // Called by ReadXml for each end tag.
  virtual void End(std::string_view name) = 0;
  // Called by ReadXml with character data, possibly in several pieces for one run of text.
  virtual void Text(std::string_view text) = 0;
};

// Parses the whole document, calling the handler as it goes; on any status but Ok the handler may
// have seen part of the document.
XmlStatus ReadXml(std::span<const uint8_t> bytes, XmlHandler& handler);

}  // namespace Quarlo::Platform
