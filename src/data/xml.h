#pragma once
// The server's XML documents: the one writer that turns a pugixml document
// into the text the server returns, and the clean-up applied to XML texts
// before they are parsed.
//
// Every document the server produces is declared
//   <?xml version="1.0" encoding="windows-1252"?>
// and indented by two spaces. Texts are UTF-8 in memory and windows-1252 on
// the wire, so the writer spells every character that windows-1252 lacks as
// a numeric character reference ("&#8364;" stays "€", "漢" becomes
// "&#28450;"): the text then survives the wire's conversion unchanged.
// Inside comments and CDATA sections references mean nothing, so such a
// character there would reach the wire as '?'.
//
// Stateless; a document may be written from one thread at a time.
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace kalmoro::data {

// The document as UTF-8 text: the windows-1252 declaration (keeping the
// document's own `standalone`), then its nodes, indented.
std::string TextoXml(const pugi::xml_document& doc);

// The same text as windows-1252 bytes, for files and raw byte answers.
std::string BytesXml(const pugi::xml_document& doc);

// Removes the control characters 1, 2, 4-7 and 16-28 that break XML parsers;
// with the installation option EntidadesTipograficas it then turns the
// references "&#150;" and "&#151;" into "-" and "&#147;" and "&#148;" into
// "&quot;".
std::string LimpaXML(std::string_view texto);

// LimpaXML, then parses the text and writes it again with TextoXml, so that
// every document comes back declared windows-1252 and indented, whatever
// encoding its own declaration named. Throws std::runtime_error when the text
// is not well-formed XML.
std::string NormalizaXML(std::string_view texto);

}  // namespace kalmoro::data
