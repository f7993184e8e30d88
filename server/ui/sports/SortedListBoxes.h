// Sorted list boxes and drop-down lists of the administration program's
// dialogs: entries kept in the order of their texts with letter case
// ignored (as the platform's sorted list boxes keep them), and the lookups
// the dialogs make in them.
#pragma once

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

// Inserts the entry where the sorted list wants it, after equal texts;
// returns its row.
inline int VkInsertSorted(QComboBox* combo, const QString& text, const QVariant& data = QVariant()) {
    int at = 0;
    while (at < combo->count() && QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
    combo->insertItem(at, text, data);
    return at;
}
inline int VkInsertSorted(QListWidget* list, const QString& text) {
    int at = 0;
    while (at < list->count() && QString::compare(list->item(at)->text(), text, Qt::CaseInsensitive) <= 0) ++at;
    list->insertItem(at, text);
    return at;
}

// The first entry that begins with the text, case ignored (an empty text
// finds nothing); -1 when none does.
inline int VkFindPrefix(const QComboBox* combo, const QString& text) {
    if (text.isEmpty()) return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) return i;
    return -1;
}
// The first entry whose text is exactly the text; -1 when none is.
inline int VkFindExact(const QComboBox* combo, const QString& text) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) return i;
    return -1;
}
