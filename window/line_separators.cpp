#include "line_separators.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace blankwhisper {

namespace {

constexpr QChar LineSeparator = QChar::LineSeparator;

// Below this many characters a change is read character by character, above it line by line.
constexpr int CharacterwiseLimit = 64;

/// The positions of U+2028 in [from, to) of document, ascending.
std::vector<int> SeparatorsIn(const QTextDocument& document, int from, int to)
{
    std::vector<int> found;
    if (to - from <= CharacterwiseLimit) {
        for (int position = from; position < to; ++position) {
            if (document.characterAt(position) == LineSeparator)
                found.push_back(position);
        }
        return found;
    }
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const QString text = block.text();
        const int start = block.position();
        for (qsizetype i = text.indexOf(LineSeparator, std::max(0, from - start)); i >= 0 && start + i < to;
             i = text.indexOf(LineSeparator, i + 1))
            found.push_back(start + static_cast<int>(i));
    }
    return found;
}

} // namespace

LineSeparators& LineSeparators::Of(QTextDocument& document)
{
    if (auto* tracker = document.findChild<LineSeparators*>(QString(), Qt::FindDirectChildrenOnly))
        return *tracker;
    return *new LineSeparators(document);
}

LineSeparators::LineSeparators(QTextDocument& document) : QObject(&document), m_document(document)
{
    m_positions = SeparatorsIn(m_document, 0, m_document.characterCount());
    connect(&m_document, &QTextDocument::contentsChange, this, &LineSeparators::OnContentsChange);
}

void LineSeparators::OnContentsChange(int position, int removed, int added)
{
    if (!m_tracking)
        return;
    // What stood in the removed range is gone; what stands after it moves with the change.
    auto first = std::ranges::lower_bound(m_positions, position);
    const auto last = std::lower_bound(first, m_positions.end(), position + removed);
    for (auto moved = last; moved != m_positions.end(); ++moved)
        *moved += added - removed;
    const std::vector<int> found =
        SeparatorsIn(m_document, position, std::min(position + added, m_document.characterCount()));
    first = m_positions.erase(first, last);
    m_positions.insert(first, found.begin(), found.end());
}

} // namespace blankwhisper
