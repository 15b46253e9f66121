#include "fixture.h"
class Testmodes : public QObject { Q_OBJECT };
QTEST_MAIN(Testmodes)
#include "test_modes.moc"
