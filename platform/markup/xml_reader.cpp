/*
 * Runs expat over the whole byte buffer in one call and relays start tags, end tags and text to an
 * XmlHandler through callbacks that share one ParseState. The first callback that finds a problem
 * records its status and halts the parser. Callbacks after that do nothing, and ReadXml reports
 * the recorded status ahead of expat's own result. Size is checked before any parser is made, and
 * depth is checked as each element opens.
 */
#include "platform/markup/xml_reader.h"

#include <expat.h>

#include <memory>
#include <vector>

namespace Quarlo::Platform {

namespace {

// Reached by every callback through expat's user data. The attributes vector is cleared and
// refilled for each start tag, so its storage is reused across elements.
struct ParseState {
  XML_Parser parser = nullptr;
  XmlHandler* handler = nullptr;
  XmlStatus stopped = XmlStatus::Ok;
  size_t depth = 0;
  std::vector<XmlAttribute> attributes;
};

void Stop(ParseState& state, XmlStatus why) {
  // Only the first reason is kept, so a later stop never overwrites it.
  if (state.stopped == XmlStatus::Ok) state.stopped = why;
  XML_StopParser(state.parser, XML_FALSE);
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& state = *static_cast<ParseState*>(data);
  if (state.stopped != XmlStatus::Ok) return;
  // Depth counts open elements. With the limit at 64, the 65th nested start tag stops the parse
  // before the handler sees it, and the depth then stays raised because OnEnd returns early once
  // stopped.
  if (++state.depth > kXmlMaxDepth) return Stop(state, XmlStatus::TooDeep);
  state.attributes.clear();
  // expat passes name and value pairs ended by a null pointer. The views point into expat's
  // buffers, so a handler must copy anything it keeps past the Start call.
  for (const XML_Char** at = attributes; at[0] && at[1]; at += 2) state.attributes.push_back({at[0], at[1]});
  state.handler->Start(name, state.attributes);
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  auto& state = *static_cast<ParseState*>(data);
  if (state.stopped != XmlStatus::Ok) return;
  --state.depth;
  state.handler->End(name);
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  auto& state = *static_cast<ParseState*>(data);
  if (state.stopped != XmlStatus::Ok || length <= 0) return;
  state.handler->Text(std::string_view(text, static_cast<size_t>(length)));
}

void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Stop(*static_cast<ParseState*>(data), XmlStatus::Refused);
}

void XMLCALL OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
  Stop(*static_cast<ParseState*>(data), XmlStatus::Refused);
}

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

XmlStatus ReadXml(std::span<const uint8_t> bytes, XmlHandler& handler) {
  if (bytes.size() > kXmlMaxBytes) return XmlStatus::TooLarge;
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) return XmlStatus::Malformed;
  ParseState state;
  state.parser = parser.get();
  state.handler = &handler;
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
  XML_SetEntityDeclHandler(parser.get(), OnEntity);
  // Parameter entities are never parsed, so no external DTD subset is loaded even before the
  // doctype handler refuses the document.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  const auto* text = reinterpret_cast<const char*>(bytes.data());
  // The whole buffer goes in as the final chunk. The int cast stays in range because the size is
  // already capped at kXmlMaxBytes.
  const XML_Status result = XML_Parse(parser.get(), text, static_cast<int>(bytes.size()), XML_TRUE);
  // Stopping from a callback makes XML_Parse report an error, so the recorded reason must be
  // checked first or it would come back as Malformed.
  if (state.stopped != XmlStatus::Ok) return state.stopped;
  return result == XML_STATUS_OK ? XmlStatus::Ok : XmlStatus::Malformed;
}

}  // namespace Quarlo::Platform
