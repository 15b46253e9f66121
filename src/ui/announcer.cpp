// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/announcer.h"

#include "drill/spoken.h"
#include "ui/accessible.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>

namespace {

// How long a window that has just become active waits before it speaks.
// Orca works through the events of a window appearing (some hundreds, for
// the main window) in well under this, also on a busy computer.
constexpr int SettleMs = 1500;

} // namespace

Announcer::Announcer(QWidget *window, const QAbstractButton *hideReadings)
    : QWidget(window), m_hideReadings(hideReadings)
{
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing to see: it has no size and lies beneath the window's content.
    setGeometry(0, 0, 0, 0);
    lower();
    for (std::size_t i = 0; i < m_notices.size(); ++i) {
        auto *notice = new QWidget(this);
        notice->setObjectName(QStringLiteral("Notice%1").arg(i + 1));
        notice->setGeometry(0, 0, 0, 0);
        notice->hide();
        m_notices[i] = notice;
    }
    // What happened before the window shows (the first question) is said
    // once the screen reader has met the window; a screen reader started
    // later hears the question on show.
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(SettleMs);
    connect(m_settle, &QTimer::timeout, this, &Announcer::speak);
    window->installEventFilter(this);
    watchScreenReader(this, [this](bool on) {
        if (on && m_question)
            questionShown(m_question);
    });
}

void Announcer::questionShown(int q)
{
    m_question = q;
    m_asked = q;
    say(Question, spokenQuestion(q, !m_hideReadings || !m_hideReadings->isChecked()));
}

void Announcer::judged(int q, bool right)
{
    m_judged = q;
    say(Judgement, spokenJudgement(q, right));
}

void Announcer::answerShown(int q)
{
    say(Answer, spokenAnswer(q));
}

void Announcer::runBegan(RunKind kind)
{
    say(Run, spokenRunBegan(kind));
}

void Announcer::runEnded(qint64 elapsedMs)
{
    say(Run, spokenRunEnded(elapsedMs));
}

void Announcer::redoBegan()
{
    say(Run, spokenRedoBegan());
}

void Announcer::nothingToRedo()
{
    say(Run, spokenNothingToRedo());
}

void Announcer::notice(const QString &text)
{
    say(Notice, text);
}

void Announcer::say(Part part, const QString &text)
{
    // Without a screen reader nothing is kept, nothing is said.
    if (!screenReaderActive())
        return;
    m_pending[part] = text;
    speakSoon();
}

void Announcer::speakSoon()
{
    if (m_queued || m_settle->isActive())
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &Announcer::speak, Qt::QueuedConnection);
}

void Announcer::speak()
{
    m_queued = false;
    // A window that is not active (not shown yet, or behind a box) keeps
    // what it has to say until it is, and then until it has settled.
    if (!screenReaderActive() || !window()->isActiveWindow() || m_settle->isActive())
        return;
    // A mark goes with the question it judged: a question judged before it
    // was said (keys typed ahead in auto mode) is said first, then its mark;
    // a mark of a question said before comes ahead of the next question.
    std::array<Part, Parts> order{Notice, Run, Judgement, Answer, Question};
    if (!m_pending[Question].isEmpty() && !m_pending[Judgement].isEmpty() && m_asked == m_judged)
        order = {Notice, Run, Question, Judgement, Answer};
    QStringList parts;
    for (Part p : order)
        if (!m_pending[p].isEmpty())
            parts << std::exchange(m_pending[p], QString());
    if (parts.isEmpty())
        return;
    const QString text = parts.join(QStringLiteral("。 "));
    m_notices[(m_next + m_notices.size() - 1) % m_notices.size()]->hide();
    QWidget *notice = m_notices[m_next];
    m_next = (m_next + 1) % m_notices.size();
    notice->setAccessibleName(text);
    notice->show();
    emit said(text);
}

bool Announcer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowActivate && screenReaderActive())
        m_settle->start();
    return QWidget::eventFilter(watched, event);
}
