#pragma once

#include "import/sheet_limits.h"

#include <QString>
#include <QtGlobal>

#include <array>

// A look at a workbook part's XML as it streams in, before Qt's XML reader parses it. The reader
// compares every attribute of an element with every other one (an element of 200,000 attributes
// takes minutes), keeps a record of every open element (a million nested ones take hundreds of
// megabytes) and looks a prefix up among every namespace declared around it (25,000 of them make
// each element cost microseconds); a document type declaration, which could declare entities,
// has no place in an .xlsx or .ods part. The guard follows tags, attribute names, quoted values,
// comments, CDATA sections and processing instructions a byte at a time, so the reader only ever
// gets XML within the depth, attributes and namespaces of sheet_limits.h, without a declaration.
// It reads the bytes as ASCII markup, so it refuses a part in UTF-16 or UTF-32, which spreadsheet
// programs never write.
class XmlGuard final
{
public:
    // Looks at the next bytes of the part; false once it goes beyond a limit, and then for good.
    bool feed(const char* data, qint64 size);
    // Why the part was stopped (Italian, for the user); empty while it was not.
    const QString& refusal() const { return m_refusal; }

private:
    enum class State : quint8 { Text, Open, Declaration, Tag, Quote, Comment, CData, Instruction };
    bool step(char c);
    bool tag(char c);
    bool stop(const QString& message);

    State m_state = State::Text;
    char m_quote = 0;      // Quote: the quote that ends the value
    bool m_endTag = false; // Tag: a tag "</...>"
    char m_last = 0;       // Tag: the last byte that is not a blank; Instruction: the last byte
    int m_depth = 0;       // elements open
    int m_attributes = 0;  // Tag: attributes seen
    // Tag: the start of the name being read (up to "xmlns:"), its length, and whether a blank
    // or a value ended the last name, so that a name byte starts the next one.
    std::array<char, 6> m_name{};
    int m_nameSize = 0;
    bool m_nameEnded = false;
    int m_declared = 0; // Tag: namespaces it declares
    int m_inScope = 0;  // namespaces declared by the open elements
    std::array<quint8, sheet_limits::kXmlDepth + 1> m_declaredAt{}; // by each open element
    int m_matched = 0; // Declaration: bytes matched after "<!"; Comment, CData: closing run
    const char* m_expect = nullptr; // Declaration: what the bytes after "<!" are matched with
    QString m_refusal;
};
