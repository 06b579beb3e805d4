#pragma once
// Parses an XML document keeping CDATA sections, comments, processing
// instructions and the text of every element as written, including text
// made of white space only (QDomDocument::setContent drops such text).
// White space between elements is left out: the pretty printer writes its
// own. Reentrant.
#include <QByteArray>
#include <QDomDocument>

// The document, or a null document when the text is no well-formed XML.
QDomDocument parseXmlKeepingText(const QByteArray &text);
