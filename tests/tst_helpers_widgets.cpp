// Standard input widgets through the installed library: real widgets shown
// offscreen, real input, and the records the host's log sink receives.

#include "HelperTestSession.h"
#include "TestWorkWindow.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {

// A work window whose frame path no function data plugin is keyed on; its
// controls sit in rows of "label, control" so they get captions by label.
class Form
{
public:
    Form() : window(QStringLiteral("Test|Frame"))
    {
        layout = new QVBoxLayout(&window);
        window.resize(480, 360);
    }

    // Adds a row; an empty label puts the control first in its row.
    template <class W>
    W *addRow(const QString &label, W *widget)
    {
        auto *row = new QHBoxLayout;
        if (!label.isEmpty())
            row->addWidget(new QLabel(label));
        row->addWidget(widget);
        layout->addLayout(row);
        return widget;
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    TestWorkWindow window;
    QVBoxLayout *layout;
};

const QString kMouse = QStringLiteral("MouseTrigger");
const QString kKey = QStringLiteral("KeyTrigger");

// A wheel event over a widget, as the window system delivers it.
void wheel(QWidget *widget, int delta)
{
    const QPoint pos = widget->rect().center();
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class tst_HelpersWidgets : public QObject
{
    Q_OBJECT

private slots:
    void triggerStaleAfterPressElsewhere_data();
    void triggerStaleAfterPressElsewhere();
    void buttonClick_data();
    void buttonClick();
    void buttonKeysAndShortcut();
    void editRecordsEachKeyPress_data();
    void editRecordsEachKeyPress();
    void editKeysOverlappingRecordEach();
    void editTypedAfterClickIsKeyTrigger();
    void comboCaptionAndState();
    void comboKeysOnTheClosedBox_data();
    void comboKeysOnTheClosedBox();
    void comboWheel();
    void editableComboTypingIsLineEditTyping();
    void comboFirstInItsLayout();
    void tabSwitchByMouse();
    void tabSwitchByKey();
    void tabSwitchByWheel();
    void radioButtonsByArrows_data();
    void radioButtonsByArrows();
    void sliderValue();
    void sliderKeys_data();
    void sliderKeys();
    void sliderWheel();
    void spinBoxEditGivesOneRecord();
    void spinBoxChangeSurvivesPressElsewhere_data();
    void spinBoxChangeSurvivesPressElsewhere();
    void doubleSpinBoxNamesItsInnerLineEdit();
    void captionWithoutParentWidget_data();
    void captionWithoutParentWidget();
};

void tst_HelpersWidgets::buttonClick_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QJsonValue>("state");   // undefined: no "fnControlState"

    QTest::newRow("push button") << "push" << "Test|Frame--QPushButton-确定" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("check box from unchecked") << "check" << "Test|Frame--QCheckBox-含税" << QJsonValue(2);
    QTest::newRow("radio button") << "radio" << "Test|Frame--QRadioButton-按比例" << QJsonValue(QStringLiteral("按比例"));
    QTest::newRow("no text: object name") << "close" << "Test|Frame--QToolButton-m_pQueryClose"
                                          << QJsonValue(QJsonValue::Undefined);
}

void tst_HelpersWidgets::buttonClick()
{
    QFETCH(QString, kind);
    QFETCH(QString, url);
    QFETCH(QJsonValue, state);

    HelperTestSession session({url});
    Form form;
    QAbstractButton *button = nullptr;
    if (kind == QLatin1String("push")) {
        button = new QPushButton(QStringLiteral("确定"));
    } else if (kind == QLatin1String("check")) {
        button = new QCheckBox(QStringLiteral("含税"));
    } else if (kind == QLatin1String("radio")) {
        button = new QRadioButton(QStringLiteral("按比例"));
    } else {
        button = new QToolButton;
        button->setObjectName(QStringLiteral("m_pQueryClose"));
    }
    form.addRow(QString(), button);
    QVERIFY(form.show());

    // On the indicator: a check box or radio button stretched across its
    // row only takes clicks on its indicator and text.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));

    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kMouse);
    QCOMPARE(record.value(QStringLiteral("UserLogCostType")).toString(), url);
    QCOMPARE(record.value(QStringLiteral("fnControlState")), state);
}

void tst_HelpersWidgets::triggerStaleAfterPressElsewhere_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("records");

    QTest::newRow("nothing") << "" << 1;
    QTest::newRow("the field itself") << "field" << 1;
    QTest::newRow("another control") << "button" << 0;
    QTest::newRow("a key on another control") << "key" << 0;
}

// A click into a read-only field, then the user's press elsewhere: the text
// the program writes into the field after it is not the user's.
void tst_HelpersWidgets::triggerStaleAfterPressElsewhere()
{
    QFETCH(QString, pressed);
    QFETCH(int, records);

    const QString url = QStringLiteral("Test|Frame--QLineEdit-结果");
    HelperTestSession session({url});
    Form form;
    auto *field = form.addRow(QStringLiteral("结果"), new QLineEdit);
    field->setReadOnly(true);
    auto *button = form.addRow(QString(), new QPushButton(QStringLiteral("计算")));
    QVERIFY(form.show());

    QTest::mouseClick(field, Qt::LeftButton);
    if (pressed == QLatin1String("field"))
        QTest::mouseClick(field, Qt::LeftButton);
    else if (pressed == QLatin1String("button"))
        QTest::mouseClick(button, Qt::LeftButton);
    else if (pressed == QLatin1String("key"))
        QTest::keyClick(button, Qt::Key_A);
    field->setText(QStringLiteral("42"));

    QCOMPARE(session.emittedUrls().count(url), records);
}

void tst_HelpersWidgets::buttonKeysAndShortcut()
{
    const QString url = QStringLiteral("Test|Frame--QPushButton-&Save");
    HelperTestSession session({url});
    Form form;
    auto *button = form.addRow(QString(), new QPushButton(QStringLiteral("&Save")));
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    QVERIFY(form.show());
    button->setFocus();

    // Space clicks a focused button on its release, Return on its press:
    // both are key triggers, as a click with the mouse is a mouse trigger.
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicks, 1);
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.sink.calls.at(0).json().value(QStringLiteral("fnTrigger")).toString(), kKey);
    button->setAutoDefault(true);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicks, 2);
    QCOMPARE(session.urls(), (QStringList{url, url}));
    QCOMPARE(session.sink.calls.at(1).json().value(QStringLiteral("fnTrigger")).toString(), kKey);

    // The mnemonic is a shortcut: the button is clicked shortly after it.
    QTest::keyClick(&form.window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(clicks, 3);
    QCOMPARE(session.urls(), (QStringList{url, url, url}));
    QCOMPARE(session.sink.calls.at(2).json().value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("ShortcutTrigger"));

    // End does not click a button, but its release is a key trigger: a click
    // that the host's code makes right after it is recorded as keyed.
    QTest::keyClick(button, Qt::Key_End);
    QCOMPARE(clicks, 3);
    button->click();
    QCOMPARE(session.urls(), (QStringList{url, url, url, url}));
    QCOMPARE(session.sink.calls.at(3).json().value(QStringLiteral("fnTrigger")).toString(), kKey);

}

void tst_HelpersWidgets::editRecordsEachKeyPress_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("url");

    QTest::newRow("line edit") << "line" << "Test|Frame--QLineEdit-名称";
    QTest::newRow("text edit") << "text" << "Test|Frame--QTextEdit-名称";
}

void tst_HelpersWidgets::editRecordsEachKeyPress()
{
    QFETCH(QString, kind);
    QFETCH(QString, url);

    HelperTestSession session({url});
    Form form;
    QWidget *edit = kind == QLatin1String("line") ? static_cast<QWidget *>(new QLineEdit)
                                                  : static_cast<QWidget *>(new QTextEdit);
    form.addRow(QStringLiteral("名称"), edit);
    QVERIFY(form.show());
    edit->setFocus();

    // The host's own change: no input came before it.
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->setText(QStringLiteral("host"));
    else
        static_cast<QTextEdit *>(edit)->setPlainText(QStringLiteral("host"));
    QCOMPARE(session.urls(), QStringList());

    // The text changes on the key press, and the press is its trigger: the
    // first key into an editor that has the focus is recorded too.
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kKey);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_B);
    QCOMPARE(session.urls(), (QStringList{url, url, url}));

    // Keys that change nothing (an arrow, a modifier) are no trigger of a
    // change the host makes afterwards... once a press elsewhere makes the
    // releases' triggers stale.
    QTest::keyClick(edit, Qt::Key_Left);
    QCOMPARE(session.urls().size(), 3);
}

// Typed fast, one key goes down before the last comes up: every press is
// the trigger of its own change, whatever order the releases come in.
void tst_HelpersWidgets::editKeysOverlappingRecordEach()
{
    const QString url = QStringLiteral("Test|Frame--QLineEdit-名称");
    HelperTestSession session({url});
    Form form;
    auto *edit = form.addRow(QStringLiteral("名称"), new QLineEdit);
    QVERIFY(form.show());
    edit->setFocus();

    QTest::keyPress(edit, Qt::Key_X);
    QTest::keyPress(edit, Qt::Key_Y);
    QTest::keyRelease(edit, Qt::Key_X);
    QTest::keyPress(edit, Qt::Key_Z);
    QTest::keyRelease(edit, Qt::Key_Y);
    QTest::keyRelease(edit, Qt::Key_Z);

    QCOMPARE(edit->text(), QStringLiteral("xyz"));
    QCOMPARE(session.urls(), (QStringList{url, url, url}));
    for (const auto &call : session.sink.calls)
        QCOMPARE(call.json().value(QStringLiteral("fnTrigger")).toString(), kKey);
}

// A click into a line edit, then typing: the change is the key's.
void tst_HelpersWidgets::editTypedAfterClickIsKeyTrigger()
{
    const QString url = QStringLiteral("Test|Frame--QLineEdit-名称");
    HelperTestSession session({url});
    Form form;
    auto *edit = form.addRow(QStringLiteral("名称"), new QLineEdit);
    QVERIFY(form.show());

    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A);

    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kKey);
}

void tst_HelpersWidgets::comboCaptionAndState()
{
    const QString url = QStringLiteral("Test|Frame--QComboBox-类型");
    HelperTestSession session({url});
    Form form;
    auto *combo = form.addRow(QStringLiteral("类型"), new QComboBox);
    combo->addItems({QStringLiteral("定额"), QStringLiteral("人材机"), QStringLiteral("清单")});
    QVERIFY(form.show());
    combo->setFocus();

    // The closed combo box moves on the key's press: that press is the
    // trigger, so the first key on the focused box is recorded too.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnControlState")).toString(), QStringLiteral("1:人材机"));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 2);

    QCOMPARE(session.urls(), (QStringList{url, url}));
    const QJsonObject record = session.sink.calls.at(1).json();
    QCOMPARE(record.value(QStringLiteral("fnControlState")).toString(), QStringLiteral("2:清单"));
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kKey);
}

void tst_HelpersWidgets::comboKeysOnTheClosedBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    QTest::newRow("Up") << int(Qt::Key_Up) << QString() << 0;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << QString() << 2;
    QTest::newRow("Home") << int(Qt::Key_Home) << QString() << 0;
    QTest::newRow("End") << int(Qt::Key_End) << QString() << 3;
    QTest::newRow("keyboard search") << int(Qt::Key_D) << QStringLiteral("d") << 3;
}

void tst_HelpersWidgets::comboKeysOnTheClosedBox()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, index);

    const QString url = QStringLiteral("Test|Frame--QComboBox-类型");
    HelperTestSession session({url});
    Form form;
    auto *combo = form.addRow(QStringLiteral("类型"), new QComboBox);
    combo->addItems({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("delta")});
    combo->setCurrentIndex(1);
    QVERIFY(form.show());
    combo->setFocus();

    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(combo, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(combo, &release);

    QCOMPARE(combo->currentIndex(), index);
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kKey);
}

void tst_HelpersWidgets::comboWheel()
{
    const QString url = QStringLiteral("Test|Frame--QComboBox-类型");
    HelperTestSession session({url});
    Form form;
    auto *combo = form.addRow(QStringLiteral("类型"), new QComboBox);
    combo->addItems({QStringLiteral("定额"), QStringLiteral("人材机"), QStringLiteral("清单")});
    QVERIFY(form.show());

    // Turned towards the user: the next item, without the focus.
    wheel(combo, -120);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("fnControlState")).toString(), QStringLiteral("1:人材机"));
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kMouse);
}

// Typed into an editable combo box: the records a line edit in its place
// gives, one for each key that changes the text.
void tst_HelpersWidgets::editableComboTypingIsLineEditTyping()
{
    const QString url = QStringLiteral("Test|Frame--QLineEdit-单位");
    HelperTestSession session({url, QStringLiteral("Test|Frame--QComboBox-单位")});
    Form form;
    auto *combo = form.addRow(QStringLiteral("单位"), new QComboBox);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("m"), QStringLiteral("t")});
    QVERIFY(form.show());

    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QTest::keyClick(combo, Qt::Key_End);
    QTest::keyClick(combo, Qt::Key_2);
    QTest::keyClick(combo, Qt::Key_Backspace);
    QTest::keyClick(combo, Qt::Key_3);

    QCOMPARE(combo->lineEdit()->text(), QStringLiteral("m3"));
    QCOMPARE(session.urls(), (QStringList{url, url, url}));
    for (const auto &call : session.sink.calls)
        QCOMPARE(call.json().value(QStringLiteral("fnTrigger")).toString(), kKey);
}

void tst_HelpersWidgets::comboFirstInItsLayout()
{
    // First in its row: no label before it, so the caption is empty.
    const QString url = QStringLiteral("Test|Frame--QComboBox-");
    HelperTestSession session({url});
    Form form;
    auto *combo = form.addRow(QString(), new QComboBox);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    QVERIFY(form.show());

    // Open the popup with the mouse, choose the second item in it.
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView *popup = combo->view();
    QTRY_VERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_COMPARE(combo->currentIndex(), 1);

    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("fnControlState")).toString(), QStringLiteral("1:b"));
    // Chosen with Return in the popup: a key trigger on the combo box.
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kKey);
    QCOMPARE(record.value(QStringLiteral("actionName")).toString(), QString());
}

void tst_HelpersWidgets::tabSwitchByMouse()
{
    const QString url = QStringLiteral("Test|Frame--QTabBar-定额");
    HelperTestSession session({url, QStringLiteral("Test|Frame--QTabBar-清单")});
    Form form;
    auto *tabs = form.addRow(QString(), new QTabBar);
    tabs->addTab(QStringLiteral("清单"));
    tabs->addTab(QStringLiteral("定额"));
    QVERIFY(form.show());

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());

    QCOMPARE(tabs->currentIndex(), 1);
    // Captioned by the tab that became current; a tab bar reports no state.
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kMouse);
    QVERIFY(!record.contains(QStringLiteral("fnControlState")));
}

void tst_HelpersWidgets::tabSwitchByKey()
{
    HelperTestSession session({QStringLiteral("Test|Frame--QTabBar-定额"),
                               QStringLiteral("Test|Frame--QTabBar-人材机")});
    Form form;
    auto *tabs = form.addRow(QString(), new QTabBar);
    for (const QString &text : {QStringLiteral("清单"), QStringLiteral("定额"), QStringLiteral("人材机")})
        tabs->addTab(text);
    QVERIFY(form.show());
    tabs->setFocus();

    // Keys switch tabs on the press, and the press is the trigger: each
    // switch is recorded, the first one too.
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(session.emittedUrls(), QStringList{QStringLiteral("Test|Frame--QTabBar-定额")});
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 2);

    const QString url = QStringLiteral("Test|Frame--QTabBar-人材机");
    QCOMPARE(session.emittedUrls(), (QStringList{QStringLiteral("Test|Frame--QTabBar-定额"), url}));
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kKey);
}

void tst_HelpersWidgets::tabSwitchByWheel()
{
    const QString url = QStringLiteral("Test|Frame--QTabBar-定额");
    HelperTestSession session({url});
    Form form;
    auto *tabs = form.addRow(QString(), new QTabBar);
    tabs->addTab(QStringLiteral("清单"));
    tabs->addTab(QStringLiteral("定额"));
    QVERIFY(form.show());

    wheel(tabs, -120);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kMouse);
}

void tst_HelpersWidgets::radioButtonsByArrows_data()
{
    QTest::addColumn<bool>("buttonGroup");

    QTest::newRow("auto-exclusive") << false;
    QTest::newRow("exclusive button group") << true;
}

// An arrow on the checked radio button checks the next one of its group
// (Qt clicks it): the record is the button the user checked, by key.
void tst_HelpersWidgets::radioButtonsByArrows()
{
    QFETCH(bool, buttonGroup);

    const QString first = QStringLiteral("Test|Frame--QRadioButton-按量");
    const QString second = QStringLiteral("Test|Frame--QRadioButton-按比例");
    const QString third = QStringLiteral("Test|Frame--QRadioButton-按系数");
    HelperTestSession session({first, second, third});
    Form form;
    QButtonGroup group;
    QList<QRadioButton *> radios;
    for (const QString &text : {QStringLiteral("按量"), QStringLiteral("按比例"), QStringLiteral("按系数")}) {
        auto *radio = form.addRow(QString(), new QRadioButton(text));
        if (buttonGroup) {
            radio->setAutoExclusive(false);
            group.addButton(radio);
        }
        radios.append(radio);
    }
    QVERIFY(form.show());

    QTest::mouseClick(radios.at(0), Qt::LeftButton, {}, QPoint(6, radios.at(0)->height() / 2));
    QVERIFY(radios.at(0)->hasFocus());
    QTest::keyClick(radios.at(0), Qt::Key_Down);
    QVERIFY(radios.at(1)->isChecked());
    QVERIFY(radios.at(1)->hasFocus());
    QTest::keyClick(radios.at(1), Qt::Key_Down);
    QVERIFY(radios.at(2)->isChecked());
    QTest::keyClick(radios.at(2), Qt::Key_Up);
    QVERIFY(radios.at(1)->isChecked());

    QCOMPARE(session.urls(), (QStringList{first, second, third, second}));
    const QStringList kinds{kMouse, kKey, kKey, kKey};
    const QStringList states{QStringLiteral("按量"), QStringLiteral("按比例"), QStringLiteral("按系数"),
                             QStringLiteral("按比例")};
    for (int i = 0; i < kinds.size(); ++i) {
        const QJsonObject record = session.sink.calls.at(i).json();
        QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kinds.at(i));
        QCOMPARE(record.value(QStringLiteral("fnControlState")).toString(), states.at(i));
    }

    // The program checking a radio button itself after the keys: nothing.
    radios.at(0)->click();
    QCOMPARE(session.urls().size(), 4);
}

void tst_HelpersWidgets::sliderValue()
{
    const QString url = QStringLiteral("Test|Frame--QSlider-比例");
    HelperTestSession session({url});
    Form form;
    auto *slider = form.addRow(QStringLiteral("比例"), new QSlider(Qt::Horizontal));
    slider->setRange(0, 100);
    slider->setPageStep(10);
    QList<int> values;
    connect(slider, &QSlider::valueChanged, this, [&values](int v) { values.append(v); });
    QVERIFY(form.show());

    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 5, slider->height() / 2));

    QVERIFY(!values.isEmpty());
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("SliderValue")), QJsonValue(values.first()));
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kMouse);
}

void tst_HelpersWidgets::sliderKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");

    QTest::newRow("Right") << int(Qt::Key_Right) << 51;
    QTest::newRow("Left") << int(Qt::Key_Left) << 49;
    QTest::newRow("Up") << int(Qt::Key_Up) << 51;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 60;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 40;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 100;
}

void tst_HelpersWidgets::sliderKeys()
{
    QFETCH(int, key);
    QFETCH(int, value);

    const QString url = QStringLiteral("Test|Frame--QSlider-比例");
    HelperTestSession session({url});
    Form form;
    auto *slider = form.addRow(QStringLiteral("比例"), new QSlider(Qt::Horizontal));
    slider->setRange(0, 100);
    slider->setPageStep(10);
    slider->setValue(50);
    QVERIFY(form.show());
    slider->setFocus();

    QTest::keyClick(slider, Qt::Key(key));

    QCOMPARE(slider->value(), value);
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("SliderValue")), QJsonValue(value));
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kKey);
}

void tst_HelpersWidgets::sliderWheel()
{
    const QString url = QStringLiteral("Test|Frame--QSlider-比例");
    HelperTestSession session({url});
    Form form;
    auto *slider = form.addRow(QStringLiteral("比例"), new QSlider(Qt::Horizontal));
    slider->setRange(0, 100);
    slider->setValue(50);
    QVERIFY(form.show());

    wheel(slider, 120);

    QVERIFY(slider->value() != 50);
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("SliderValue")), QJsonValue(slider->value()));
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kMouse);
}

void tst_HelpersWidgets::spinBoxEditGivesOneRecord()
{
    const QString url = QStringLiteral("Test|Frame--QSpinBox-数量");
    HelperTestSession session({url});
    Form form;
    auto *spin = form.addRow(QStringLiteral("数量"), new QSpinBox);
    QVERIFY(form.show());
    spin->setFocus();

    // The key release lands on the spin box itself, which both data managers
    // of the helper would take as the trigger: one edit, one record.
    QTest::keyClick(spin, Qt::Key_5);
    QTest::keyClick(spin, Qt::Key_Return);

    QVERIFY(spin->value() != 0);
    // A second record would be nested in the first and carry a chain location.
    QCOMPARE(session.emittedUrls(), QStringList{url});
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kKey);
}

void tst_HelpersWidgets::spinBoxChangeSurvivesPressElsewhere_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("kind");

    QTest::newRow("Up key") << "up" << "Test|Frame--QSpinBox-数量" << kKey;
    QTest::newRow("typed digit") << "digit" << "Test|Frame--QSpinBox-数量" << kKey;
    QTest::newRow("wheel") << "wheel" << "Test|Frame--QSpinBox-数量" << kMouse;
    QTest::newRow("arrow clicked") << "arrow" << "Test|Frame--QSpinBox-数量" << kMouse;
    // Clicked into and left unchanged: the text's rule, a press elsewhere
    // before the focus leaves makes the click stale.
    QTest::newRow("only clicked into") << "click" << "" << "";
}

// The spin box's edit finishes when the focus leaves it, which a press on a
// control that takes no focus (a tool button, a tab) does not do: the user's
// change stays the trigger of the edit until it finishes.
void tst_HelpersWidgets::spinBoxChangeSurvivesPressElsewhere()
{
    QFETCH(QString, change);
    QFETCH(QString, url);
    QFETCH(QString, kind);

    const QString spinUrl = QStringLiteral("Test|Frame--QSpinBox-数量");
    const QString toolUrl = QStringLiteral("Test|Frame--QToolButton-刷新");
    HelperTestSession session({spinUrl, toolUrl, QStringLiteral("Test|Frame--QLineEdit-")});
    Form form;
    auto *spin = form.addRow(QStringLiteral("数量"), new QSpinBox);
    spin->setValue(5);
    auto *tool = form.addRow(QString(), new QToolButton);
    tool->setText(QStringLiteral("刷新"));
    auto *other = form.addRow(QStringLiteral("备注"), new QLineEdit);
    QVERIFY(form.show());
    int finished = 0;
    connect(spin, &QAbstractSpinBox::editingFinished, this, [&finished] { ++finished; });

    auto *inner = spin->findChild<QLineEdit *>();
    if (change == QLatin1String("up")) {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
    } else if (change == QLatin1String("digit")) {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_End);
        QTest::keyClick(spin, Qt::Key_7);
    } else if (change == QLatin1String("wheel")) {
        spin->setFocus();
        wheel(spin, 120);
    } else if (change == QLatin1String("arrow")) {
        spin->setFocus();
        const QPoint up(spin->width() - 4, 4);
        QTest::mouseClick(spin, Qt::LeftButton, {}, up);
    } else {
        QTest::mouseClick(inner, Qt::LeftButton);
    }
    if (change != QLatin1String("click"))
        QVERIFY(spin->value() != 5 || spin->text() != QLatin1String("5"));
    QVERIFY(spin->hasFocus());

    // A tool button takes no focus from a click; the record it makes comes
    // first, then the focus leaves the spin box for the line edit.
    QTest::mouseClick(tool, Qt::LeftButton);
    QVERIFY(spin->hasFocus());
    other->setFocus();
    QCOMPARE(finished, 1);

    QStringList expected{toolUrl};
    if (!url.isEmpty())
        expected.append(url);
    QCOMPARE(session.urls(), expected);
    if (!url.isEmpty())
        QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kind);
}

void tst_HelpersWidgets::doubleSpinBoxNamesItsInnerLineEdit()
{
    // The spin box has no layout of its own, so its line edit has no caption.
    const QString url = QStringLiteral("Test|Frame--QLineEdit-");
    HelperTestSession session({url, QStringLiteral("Test|Frame--QDoubleSpinBox-单价")});
    Form form;
    auto *spin = form.addRow(QStringLiteral("单价"), new QDoubleSpinBox);
    QVERIFY(form.show());
    auto *inner = spin->findChild<QLineEdit *>();
    QVERIFY(inner);

    QTest::mouseClick(inner, Qt::LeftButton);
    QTest::keyPress(spin, Qt::Key_Return);

    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kMouse);
}

void tst_HelpersWidgets::captionWithoutParentWidget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("url");

    QTest::newRow("combo box: its current text") << "combo" << "Test|Frame--QComboBox-清单";
    QTest::newRow("slider") << "slider" << "Test|Frame--QSlider-Slider";
    QTest::newRow("line edit") << "line" << "Test|Frame--QLineEdit-EidtWidget";
    QTest::newRow("spin box") << "spin" << "Test|Frame--QSpinBox-EidtWidget";
}

void tst_HelpersWidgets::captionWithoutParentWidget()
{
    QFETCH(QString, kind);
    QFETCH(QString, url);

    HelperTestSession session({url});
    Form form;
    QVERIFY(form.show());
    // A control that is a window of its own has no parent widget to look
    // for a label in.
    QScopedPointer<QWidget> control;
    if (kind == QLatin1String("combo")) {
        auto *combo = new QComboBox;
        combo->addItems({QStringLiteral("定额"), QStringLiteral("人材机"), QStringLiteral("清单")});
        control.reset(combo);
    } else if (kind == QLatin1String("slider")) {
        control.reset(new QSlider(Qt::Horizontal));
    } else if (kind == QLatin1String("line")) {
        control.reset(new QLineEdit);
    } else {
        control.reset(new QSpinBox);
    }
    control->resize(200, 30);
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.data()));

    if (kind == QLatin1String("slider")) {
        QTest::mouseClick(control.data(), Qt::LeftButton, {},
                          QPoint(control->width() - 5, control->height() / 2));
    } else if (kind == QLatin1String("spin")) {
        QTest::keyClick(control.data(), Qt::Key_5);
        QTest::keyClick(control.data(), Qt::Key_Return);
    } else {
        // The key press is the trigger of the change it makes.
        const Qt::Key key = kind == QLatin1String("combo") ? Qt::Key_Down : Qt::Key_A;
        if (kind == QLatin1String("combo"))
            static_cast<QComboBox *>(control.data())->setCurrentIndex(1);
        QTest::keyClick(control.data(), key);
    }

    QCOMPARE(session.urls(), QStringList{url});
}

QTEST_MAIN(tst_HelpersWidgets)
#include "tst_helpers_widgets.moc"
