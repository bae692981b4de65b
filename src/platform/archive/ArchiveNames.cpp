/*
 * Handles archive names purely as text: it splits lists, matches patterns and works out where an
 * entry may be extracted. No function here looks at the disk or keeps state.
 */
#include "platform/archive/ArchiveNames.h"

namespace kvr::archive {

QStringList splitNameList(const QString& list) {
    QStringList names;
    qsizetype i = 0;
    const qsizetype n = list.size();
    while (i < n) {
        if (list[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        if (list[i] == QLatin1Char('"')) {
            const qsizetype close = list.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the name runs to the end of the list. An empty pair gives
            // end == i + 1, so mid() takes 0 characters and an empty name is added.
            const qsizetype end = close < 0 ? n : close;
            names << list.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            qsizetype end = list.indexOf(QLatin1Char(' '), i);
            if (end < 0) end = n;
            names << list.mid(i, end - i);
            i = end;
        }
    }
    return names;
}

bool hasWildcards(const QString& text) {
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

bool wildcardMatch(const QString& pattern, const QString& name) {
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) return true;
    const QString p = pattern.toCaseFolded();
    const QString s = name.toCaseFolded();
    // Greedy match with one level of backtracking to the last star.
    qsizetype pi = 0, si = 0, star = -1, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == QLatin1Char('?') || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == QLatin1Char('*')) {
            star = pi++;
            mark = si;
        } else if (star >= 0) {
            // On a mismatch the last star takes in one more character and matching resumes after
            // it. With "a*bc" and "abbc", "c" fails against the second "b"; the star then covers
            // the first "b" and "bc" matches the rest.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == QLatin1Char('*')) ++pi;
    return pi == p.size();
}

QString normalizedEntryName(const QString& entryName) {
    QString n = entryName;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n;
}

QString extractionPath(const QString& entryName, bool withFolderNames) {
    const QString n = normalizedEntryName(entryName);
    if (n.startsWith(QLatin1Char('/'))) return {};
    if (n.size() >= 2 && n[1] == QLatin1Char(':') && n[0].isLetter()) return {};
    QStringList kept;
    for (const QString& part : n.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // One ".." part refuses the whole name, even where the path would stay inside the folder,
        // as in "a/../b".
        if (part == QLatin1String("..")) return {};
        if (part == QLatin1String(".")) continue;
        kept << part;
    }
    if (kept.isEmpty()) return {};
    // Bare names can coincide: "a/x.txt" and "b/x.txt" both give "x.txt".
    return withFolderNames ? kept.join(QLatin1Char('/')) : kept.last();
}

} // namespace kvr::archive
