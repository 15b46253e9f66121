// The record log on screen: Qt's read-only plain text box. Lines are only
// ever added, newest at the bottom and always brought into view; long lines
// wrap at the box's width; the child can select and copy, but nothing typed
// goes in.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class LogView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LogView(QWidget *parent = nullptr);

    // Adds a line at the end and scrolls to it, even when the child had
    // scrolled back to read older lines.
    void appendPlainText(const QString &line);
    QStringList lines() const;
};
