// Standard input widgets through the installed library: real widgets shown
// offscreen, real input, and the records the host's log sink receives.

#include "HelperTestSession.h"
#include "TestWorkWindow.h"

#include <QAbstractItemView>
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
    void editNeedsKeyRelease_data();
    void editNeedsKeyRelease();
    void comboCaptionAndState();
    void comboFirstInItsLayout();
    void tabSwitchByMouse();
    void tabSwitchByKey();
    void sliderValue();
    void spinBoxEditGivesOneRecord();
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

void tst_HelpersWidgets::editNeedsKeyRelease_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("url");

    QTest::newRow("line edit") << "line" << "Test|Frame--QLineEdit-名称";
    QTest::newRow("text edit") << "text" << "Test|Frame--QTextEdit-名称";
}

void tst_HelpersWidgets::editNeedsKeyRelease()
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

    // The text changes on the key press; the trigger comes with the release,
    // so the first key's change is not recorded and the second one's is.
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(session.urls(), QStringList());
    QTest::keyClick(edit, Qt::Key_B);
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

    QTest::keyClick(combo, Qt::Key_Down);   // changes on the press, before any trigger
    QCOMPARE(session.urls(), QStringList());
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 2);

    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("fnControlState")).toString(), QStringLiteral("2:清单"));
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), kKey);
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

    // Keys switch tabs on the press. The first switch has no trigger before
    // it; the release that follows it is the trigger of the second switch.
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(session.emittedUrls(), QStringList());
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 2);

    const QString url = QStringLiteral("Test|Frame--QTabBar-人材机");
    QCOMPARE(session.emittedUrls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kKey);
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
        // The first change comes before any trigger; the second is recorded.
        const Qt::Key key = kind == QLatin1String("combo") ? Qt::Key_Down : Qt::Key_A;
        QTest::keyClick(control.data(), key);
        QTest::keyClick(control.data(), key);
    }

    QCOMPARE(session.urls(), QStringList{url});
}

QTEST_MAIN(tst_HelpersWidgets)
#include "tst_helpers_widgets.moc"
