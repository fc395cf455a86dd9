#pragma once

// Where a multi-line box holds U+2028 (Shift+Enter) inside its lines, kept up to date from the
// document's changes, so that the length of the box's text is known without reading the text.

#include <QObject>

#include <vector>

class QTextDocument;

namespace blankwhisper {

class LineSeparators : public QObject {
    Q_OBJECT

public:
    /// The tracker of document, made on first use: it then reads the document once.
    static LineSeparators& Of(QTextDocument& document);

    /// How many U+2028 the document holds.
    qsizetype Count() const { return static_cast<qsizetype>(m_positions.size()); }

    /// Runs write, which replaces the document's text with one that holds no U+2028, without
    /// reading what it writes.
    template <typename Write>
    void WriteWithoutSeparators(Write write)
    {
        m_positions.clear();
        m_tracking = false;
        write();
        m_tracking = true;
    }

private:
    explicit LineSeparators(QTextDocument& document);
    void OnContentsChange(int position, int removed, int added);

    QTextDocument& m_document;
    // Document positions, ascending.
    std::vector<int> m_positions;
    bool m_tracking = true;
};

} // namespace blankwhisper
