// The record log on screen: read-only lines that are only ever added, newest
// at the bottom, long lines wrapped. The text is kept compactly (UTF-8, one
// offset per line), so thousands of answers cost little memory, and only the
// lines in view are laid out.
#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QStringList>
#include <vector>

class LogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LogView(QWidget *parent = nullptr);

    void appendPlainText(const QString &line);
    void clear();
    int lineCount() const { return static_cast<int>(m_start.size()); }
    QString line(int i) const;
    QStringList lines() const;
    QString toPlainText() const { return lines().join(QLatin1Char('\n')); }
    bool isReadOnly() const { return true; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    int wrappedRows(const QString &line) const;
    int textWidth() const;
    void relayout();
    void updateScrollBar();

    QByteArray m_text;          // all lines, UTF-8, back to back
    std::vector<int> m_start;   // where each line starts in m_text
    std::vector<int> m_rowsEnd; // screen rows up to and including each line
};
