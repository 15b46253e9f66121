#include "fixture.h"
class Testanswering : public QObject { Q_OBJECT };
QTEST_MAIN(Testanswering)
#include "test_answering.moc"
