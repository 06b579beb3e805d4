#pragma once
// Reading and writing XML documents that a person may have edited (the
// settings file): what the reader keeps, the writer writes back, in the
// encoding the document declares. Reentrant.
#include <QByteArray>
#include <QDomDocument>

// The largest document read: far above any settings file the applications
// write (about 1 KB).
constexpr qsizetype kMaxXmlDocumentBytes = qsizetype(1) << 20;  // 1 MiB

// Parses an XML document keeping the declaration (version, encoding,
// standalone), namespace declarations (as "xmlns" and "xmlns:prefix"
// attributes), CDATA sections, comments, processing instructions and the
// text of every element as written, including text made of white space only
// (QDomDocument::setContent drops such text). White space between elements
// is left out: the pretty printer writes its own. A declared encoding this
// system does not know is read as UTF-8 when the bytes are UTF-8.
// The document, or a null document when the text is no well-formed XML, is
// larger than 1 MiB or nests elements more than 64 deep (checked before
// anything deeper is made).
QDomDocument parseXmlKeepingText(const QByteArray &text);

// The document pretty-printed with indent spaces per level, as bytes of the
// encoding its declaration names (with a byte order mark for "UTF-16" and
// "UTF-32", whose byte order is not stated). A document whose declared
// encoding is unknown here, or whose text that encoding cannot hold, is
// declared and written as UTF-8; one without an encoding is UTF-8. Empty
// for a document without a root element or with elements nested more than
// 64 deep.
QByteArray xmlBytesAsDeclared(const QDomDocument &document, int indent);
