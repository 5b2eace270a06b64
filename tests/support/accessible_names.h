#pragma once
// What a screen reader reads as the names of a window's controls.

#include <QAbstractButton>
#include <QAccessible>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

inline QString accessibleNameOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Every button of window whose name is nothing but signs, or spans lines.
inline QStringList badlyNamedButtons(QWidget* window) {
    static const QRegularExpression letter("\\p{L}");
    QStringList bad;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString name = accessibleNameOf(button);
        if (!name.isEmpty() && (!name.contains(letter) || name.contains('\n')))
            bad << QString("%1 \"%2\"").arg(button->objectName(), name);
    }
    return bad;
}
