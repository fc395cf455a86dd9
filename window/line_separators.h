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
    /// reading what it writes. When write throws, tracking goes on: the writer then empties the
    /// document, which holds no U+2028 either.
    template <typename Write>
    void WriteWithoutSeparators(Write write)
    {
        m_positions.clear();
        m_tracking = false;
        const struct Resume {
            bool& tracking;
            ~Resume() { tracking = true; }
        } resume{m_tracking};
        write();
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
