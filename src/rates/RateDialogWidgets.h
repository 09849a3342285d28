#pragma once

// Small makers the rate dialogs share for their controls.

#include <QLineEdit>
#include <QString>

// w with its objectName set: tests and the dialogs' own code find controls by it.
template <class T> T* Named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// A money box: right-aligned, blue text.
inline QLineEdit* AmountBox(const QString& name) {
    auto* box = Named(new QLineEdit, name);
    box->setAlignment(Qt::AlignRight);
    box->setStyleSheet(QStringLiteral("color: blue;"));
    return box;
}
