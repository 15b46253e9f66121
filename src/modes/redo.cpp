#include "modes/redo.h"

bool Chk_RtyMTX(DrillState &st, bool fold)
{
    bool result = true;
    for (int q = 1; q <= 81; ++q) {
        int32_t &s = st.status(q);
        if (s > stRtyOK)
            result = false;
        if (fold) {
            if (s == stRtyOK)
                s = stOK;
            else if (s == stRtyFixed)
                s = stFixed;
            else if (s == stRtyNG)
                s = stNG;
        }
    }
    return result;
}

static bool isWeak(int32_t s)
{
    return s == stFixed || s == stHint || s == stNG || s == stRtyFixed || s == stRtyNG;
}

int Get_WrgQMTX(const DrillState &st, QString &sheet)
{
    int count = 0;
    for (int q = 1; q <= 81; ++q) {
        if (!isWeak(st.status(q)))
            continue;
        ++count;
        sheet += QStringLiteral("%1) %2 × %3 ＝\r\n")
                     .arg(count)
                     .arg(QLatin1String(Kuku99[q].dan), QLatin1String(Kuku99[q].kake));
    }
    return count;
}

QString practiceSheetCaption(int n)
{
    return QStringLiteral("Rimpo: まちがいなおし　： [ %1 ]こありました。").arg(n);
}
