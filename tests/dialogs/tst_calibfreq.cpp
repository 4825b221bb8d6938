// The manual calibration dialog against a simulated sensor: what it shows for each point, which
// entries it refuses, what it writes and what `Result` then says.

#include "ModalAction.h"

#include "dialogs/TankPictures.h"
#include "dialogs/UCalibFreqChange.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "sim/PtyBus.h"
#include "tests/support/SimBus.h"
#include "ui/ErrorMark.h"
#include "ui/HoverImage.h"
#include "ui/MyBCP.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace orsa;
using orsa::sim::PtyBus;
using orsa::sim::SensorModel;
using orsa::sim::SensorState;
using orsa::testing::silence;

namespace {

// The simulated sensor, the port and the sensor object are all set up from this pair, so a change
// here keeps them in step.
constexpr int kAddress = 3;
constexpr uint32_t kSpeed = 19200;
// The simulated sensor comes calibrated at these frequencies.
constexpr uint32_t kFactoryEmpty = 100000;
// Full lies below empty, and the refusal rows of `write` depend on that order and on the gap of
// 20000.
constexpr uint32_t kFactoryFull = 80000;

} // namespace

// Each test gets a new dialog and a blank sensor object from `init`. Tests that need traffic also
// call `connectSensor`; the others only look at the dialog and set the frequencies by hand.
// Expected writes are checked in the simulated sensor itself, not only in the sensor object.
class TestCalibFreqChange : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PtyBus> m_bus;
    std::unique_ptr<TFCalibFreqChange> m_dialog;
    // Declared ahead of `m_sensor`, which is built on it; members are destroyed in reverse, so the
    // link outlives the sensor object.
    SensorLink m_link{std::make_unique<SerialLink>()};
    TDUT m_sensor{m_link};

    // The bus must run before the port opens on it, and address and speed must be set before
    // `Identify`. `ReadCalibFreqs` then loads the sensor's two frequencies into `m_sensor`.
    void connectSensor() {
        m_bus = testing::startSimBus({testing::sensorAt(kAddress, kSpeed)});
        QVERIFY(m_bus);
        QVERIFY(testing::openOnBus(m_link.port(), *m_bus, kSpeed));
        m_sensor.Address = kAddress;
        m_sensor.Speed = kSpeed;
        QVERIFY(m_sensor.Identify());
        QVERIFY(m_sensor.ReadCalibFreqs());
        m_sensor.Connected = true;
    }
    // Reads the model directly rather than over the link, so it adds no request to the traffic and
    // shows what really reached the sensor.
    SensorState sensorState() {
        SensorState state;
        m_bus->withSensor(kAddress, [&](SensorModel &sensor) { state = sensor.state(); });
        return state;
    }
    void showDialog(int mode) {
        m_dialog->setMode(mode);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    // The helpers find widgets by object name, so renaming one in the dialog makes the lookup
    // return null and the test crash.
    QLineEdit *field() const { return m_dialog->findChild<QLineEdit *>("EdNewFreq"); }
    TMyBCP *button(const char *name) const { return m_dialog->findChild<TMyBCP *>(name); }
    QString labelText(const char *name) const { return m_dialog->findChild<QLabel *>(name)->text(); }
    // Replaces the field's content the way a user does: select all, then type.
    void typeFrequency(const QString &text) {
        QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
        // Deletes the selection separately, because an empty `text` sends no keys and would
        // otherwise leave the old value in place.
        QTest::keyClick(field(), Qt::Key_Backspace);
        QTest::keyClicks(field(), text);
    }

private slots:
    void init() {
        // Assigned in place, so frequencies, error code and `Connected` from the previous test are
        // gone before the new dialog is made on the same object.
        m_sensor = TDUT(m_link);
        m_dialog = std::make_unique<TFCalibFreqChange>(m_sensor);
    }
    void cleanup() {
        // The dialog goes first, while the sensor object and link it works with are intact; the
        // port is closed before its bus disappears. Tests that never connected have a closed port
        // and a null bus, and both are handled.
        m_dialog.reset();
        if (m_link.port().isOpen())
            m_link.port().close();
        m_bus.reset();
    }

    void showsThePoint_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("frequency");
        QTest::newRow("empty tank") << 0 << "Ручная калибровка по пустому баку"
                                    << "Введите новое значение частоты калибровки по пустому баку и нажмите "
                                       "\"Записать\""
                                    << int(pictures::TankEmpty) << "100000";
        QTest::newRow("full tank") << 1 << "Ручная калибровка по полному баку"
                                   << "Введите новое значение частоты калибровки по полному баку и нажмите "
                                      "\"Записать\""
                                   << int(pictures::TankFull) << "80000";
    }
    void showsThePoint() {
        QFETCH(int, mode);
        QFETCH(QString, heading);
        QFETCH(QString, instruction);
        QFETCH(int, picture);
        QFETCH(QString, frequency);
        // No bus is running here: the values are put straight into the sensor object, before the
        // dialog is shown and fills its field from them.
        m_sensor.FreqEmpty = kFactoryEmpty;
        m_sensor.FreqFull = kFactoryFull;
        showDialog(mode);
        QCOMPARE(m_dialog->Result(), 0);
        QCOMPARE(labelText("LbTitle"), QStringLiteral("Ручная калибровка"));
        QCOMPARE(labelText("LbCalibTitle"), heading);
        QCOMPARE(labelText("LbCalibText"), instruction);
        QCOMPARE(field()->text(), frequency); // six digits from the sensor are shown whole
        QCOMPARE(field()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(m_dialog->findChild<QLabel *>("Image1")->pixmap().toImage(),
                 pictures::tankList().at(picture).toImage());
        QCOMPARE(button("MBtnCancel")->caption(), QStringLiteral("Отмена"));
        QCOMPARE(button("MBtnChange")->caption(), QStringLiteral("Записать"));
        QCOMPARE(m_dialog->size(), QSize(344, 272));
    }

    // Result 1 goes with error 0 and one changed frequency; result 2 goes with a nonzero error and
    // both factory values kept. For example, 99000 for full is only 1000 below the empty value of
    // 100000 and gives error 3.
    void write_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("calibError");
        QTest::addColumn<uint>("sensorEmpty");
        QTest::addColumn<uint>("sensorFull");
        QTest::newRow("full accepted") << 1 << "75000" << 1 << 0 << uint(kFactoryEmpty) << 75000u;
        QTest::newRow("empty accepted") << 0 << "90000" << 1 << 0 << 90000u << uint(kFactoryFull);
        // The zero takes one of the five places and the rest is read as decimal: 7000, not the
        // octal 3584.
        QTest::newRow("leading zeros") << 1 << "07000" << 1 << 0 << uint(kFactoryEmpty) << 7000u;
        QTest::newRow("full too close to empty")
            << 1 << "99000" << 2 << 3 << uint(kFactoryEmpty) << uint(kFactoryFull);
        // 70000 would put empty under the full value of 80000, hence error 2.
        QTest::newRow("empty below full")
            << 0 << "70000" << 2 << 2 << uint(kFactoryEmpty) << uint(kFactoryFull);
        QTest::newRow("zero") << 1 << "0" << 2 << 4 << uint(kFactoryEmpty) << uint(kFactoryFull);
    }
    void write() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(int, calibError);
        QFETCH(uint, sensorEmpty);
        QFETCH(uint, sensorFull);
        connectSensor();
        showDialog(mode);
        typeFrequency(typed);
        QTest::mouseClick(button("MBtnChange"), Qt::LeftButton);
        QCOMPARE(m_dialog->Result(), result);
        QCOMPARE(int(m_sensor.CalibError), calibError);
        // A refusal by the sensor closes the dialog just as success does; the caller learns the
        // difference from `Result`.
        QVERIFY(!m_dialog->isVisible());
        const SensorState state = sensorState();
        QCOMPARE(state.freqEmpty, sensorEmpty);
        QCOMPARE(state.freqFull, sensorFull);
    }

    void writeWithoutAnswerFails() {
        connectSensor();
        showDialog(1);
        // Silenced only now, since `connectSensor` needs the sensor's answers.
        m_bus->setFault(silence());
        typeFrequency("75000");
        QTest::mouseClick(button("MBtnChange"), Qt::LeftButton);
        QCOMPARE(m_dialog->Result(), 2);
        QVERIFY(!m_dialog->isVisible());
    }

    void emptyEntryIsRefused() {
        connectSensor();
        showDialog(1);
        // Counted after connecting and showing, so only frames caused by the button could change
        // the number.
        const uint64_t framesBefore = m_bus->framesSeen();
        typeFrequency(QString());
        QTest::mouseClick(button("MBtnChange"), Qt::LeftButton);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->Result(), 0);
        QVERIFY(isMarkedRefused(field()));
        QCOMPARE(field()->palette().color(QPalette::Base), QColor(255, 198, 198));
        QCOMPARE(m_bus->framesSeen(), framesBefore); // nothing sent

        QTest::keyClick(field(), Qt::Key_5); // typing brings the default background back
        QVERIFY(!isMarkedRefused(field()));
        QCOMPARE(field()->text(), QStringLiteral("5"));

        // Marks the field again, so that the next showing of the same dialog object has something
        // to clear.
        typeFrequency(QString());
        QTest::mouseClick(button("MBtnChange"), Qt::LeftButton);
        QVERIFY(isMarkedRefused(field()));
        m_dialog->hide();
        showDialog(1); // a new showing starts clean
        QVERIFY(!isMarkedRefused(field()));
        QCOMPARE(m_dialog->Result(), 0);
    }

    void takesDigitsOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters and signs dropped") << "1a-2 b3"
                                                   << "123";
        QTest::newRow("at most five digits") << "1234567"
                                             << "12345";
        // The limit counts accepted digits, not keystrokes: six digits are typed among the letters
        // and only the last, 4, is lost.
        QTest::newRow("mixed and long") << "9x8y7z6w5v4"
                                        << "98765";
    }
    void takesDigitsOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        showDialog(1);
        typeFrequency(typed);
        QCOMPARE(field()->text(), shown);
    }

    // A sensor value may have six digits although typing stops at five. The extra 7 is ignored
    // without cutting the value, and deleting still works: 100000 becomes 10000.
    void longValueCannotGrow() {
        m_sensor.FreqEmpty = kFactoryEmpty;
        showDialog(0);
        QTest::keyClick(field(), Qt::Key_End);
        QTest::keyClick(field(), Qt::Key_7);
        QCOMPARE(field()->text(), QStringLiteral("100000"));
        QTest::keyClick(field(), Qt::Key_Backspace);
        QCOMPARE(field()->text(), QStringLiteral("10000"));
    }

    void closingWritesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << "MBtnCancel";
        QTest::newRow("close picture") << "ImgFClose";
    }
    void closingWritesNothing() {
        QFETCH(QString, how);
        connectSensor();
        showDialog(1);
        const uint64_t framesBefore = m_bus->framesSeen();
        // `write` shows this same entry being accepted, so an unchanged sensor here is due to the
        // closing alone.
        typeFrequency("75000");
        // The picture is sent a bare press, the button a full click.
        if (how == "ImgFClose")
            QTest::mousePress(m_dialog->findChild<THoverImage *>("ImgFClose"), Qt::LeftButton);
        else
            QTest::mouseClick(button("MBtnCancel"), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->Result(), 0);
        QCOMPARE(m_bus->framesSeen(), framesBefore);
        QCOMPARE(sensorState().freqFull, kFactoryFull);
    }

    void titleDragMovesTheDialog() {
        showDialog(1);
        auto *title = m_dialog->findChild<QLabel *>("LbTitle");
        const QPoint start = m_dialog->pos();
        QTest::mousePress(title, Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseMove(title, QPoint(50, 30));
        // The dialog moves by the pointer's travel from the press: (50, 30) less (10, 5) is (40,
        // 25). The check is retried because a window move may take effect only after events are
        // processed.
        QTRY_COMPARE(m_dialog->pos(), start + QPoint(40, 25));
        QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(50, 30));
    }

    // The page refreshes between the write and its error report; the report must name the write's code.
    void showForPointKeepsTheWriteError() {
        connectSensor();
        bool leftOpen = false;
        // Queued beforehand because `ShowForPoint` does not return until the dialog closes; the
        // typing and click run inside its modal loop.
        whenShown(
            m_dialog.get(),
            [&] {
                typeFrequency("99000");
                QTest::mouseClick(button("MBtnChange"), Qt::LeftButton);
            },
            &leftOpen);
        int refreshes = 0;
        // The refresh wipes the code in the sensor and rereads it, so `m_sensor` really holds 0 at
        // that moment. The 3 expected at the end, from 99000 being too close to 100000, must
        // therefore have been kept across the refresh.
        const int result = m_dialog->ShowForPoint(1, [&] {
            ++refreshes;
            m_bus->withSensor(kAddress, [](SensorModel &sensor) { sensor.state().calibError = 0; });
            QVERIFY(m_sensor.ReadCalibState());
            QCOMPARE(int(m_sensor.CalibError), 0);
        });
        QVERIFY(!leftOpen);
        QCOMPARE(m_dialog->Mode(), 1);
        QCOMPARE(result, 2);
        QCOMPARE(refreshes, 1);
        QCOMPARE(int(m_sensor.CalibError), 3);
    }
};

// Supplies the application object that widgets need; the moc file is included below because the
// `Q_OBJECT` class is defined in this source file.
QTEST_MAIN(TestCalibFreqChange)
#include "tst_calibfreq.moc"
