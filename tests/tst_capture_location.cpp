// Locations: class path, container rules, caption by layout neighbour, step
// location and chain location.

#include "TRVControlLocator.h"
#include "TRVControlManager.h"
#include "TRVCustomTitleDialog.h"
#include "TestWorkWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form that a decorated dialog shows.
class TRVTestSettingsForm : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// The host's decorated frame (the dialog variant lives in the test host).
class TRVCustomTitleFrame : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

} // namespace

// The slots run in declaration order after initTestCase(), and a slot with a _data() partner runs
// once for each row. The container tests read the list that initTestCase() stores, while the
// location and chain tests build their own manager. Widgets live on the stack and own the children
// created with new, so a test leaves no window behind for the next one.
class tst_CaptureLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void classPath();
    void containerByClassPath_data();
    void containerByClassPath();
    void titleBarControlNamesTheFramesForm();
    void titleContentClass_data();
    void titleContentClass();
    void parentlessTitleFrameNamesItsContent();
    void stepLocation_data();
    void stepLocation();
    void labelFor_data();
    void labelFor();
    void chainLocation_data();
    void chainLocation();

private:
    // Filled once before the tests and only read afterwards. Its order matters, because an earlier
    // entry wins over a later one.
    QList<TRVContainerEntry> m_containers;
};

void tst_CaptureLocation::initTestCase()
{
    TRVControlManager manager;
    manager.setUp();
    m_containers = manager.chain()->containerList();
}

// The path runs from the outermost parent down to the control, one class name per level, joined by
// "|". A parentless widget yields just its own class, and null yields an empty string.
void tst_CaptureLocation::classPath()
{
    TRVCustomTitleDialog dialog;
    auto *form = new TRVTestSettingsForm;
    dialog.setForm(form);
    auto *button = new QPushButton(QStringLiteral("确定"), form);

    QCOMPARE(TRVControlLocator::classPath(button),
             QStringLiteral("TRVCustomTitleDialog|TRVTestSettingsForm|QPushButton"));
    QCOMPARE(TRVControlLocator::classPath(&dialog), QStringLiteral("TRVCustomTitleDialog"));
    QCOMPARE(TRVControlLocator::classPath(nullptr), QString());
}

// Rows go from the strongest rule to the weakest: title frame, then container list, then pane
// names. An empty container column means that no rule gave a result.
void tst_CaptureLocation::containerByClassPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("container");

    QTest::newRow("nothing known") << "QMainWindow|QWidget|QPushButton" << "";
    QTest::newRow("title frame content") << "QWidget|TRVCustomTitleDialog|TRVBatchReplaceForm|PMXButton"
                                         << "TRVBatchReplaceForm";
    // Both title classes have a class after them. The last title class in the path decides, so
    // TRVInnerForm wins over TRVOuterForm.
    QTest::newRow("innermost title frame")
        << "TRVCustomTitleFrame|TRVOuterForm|TRVCustomTitleDialogWithOutShadow|TRVInnerForm|QWidget|QLineEdit"
        << "TRVInnerForm";
    QTest::newRow("without-shadow frame") << "TRVCustomTitleFrameWithOutShadow|TRVForm|QLineEdit" << "TRVForm";
    // Nothing follows the last title class, and the search does not fall back to the earlier one,
    // which would have given TRVForm.
    QTest::newRow("path ends with a title class")
        << "TRVCustomTitleDialog|TRVForm|TRVCustomTitleFrame" << "";
    // TRVOptionDialog is itself in the container list, yet the title frame rule is tried first and
    // names TRVForm.
    QTest::newRow("title frame before container list")
        << "QWidget|TRVOptionDialog|TRVCustomTitleDialog|TRVForm|QPushButton" << "TRVForm";
    // This entry is stored as "|Qtitan::RibbonBar|", so it needs a class on both sides to match.
    // The next two rows lack the closing and the opening bar.
    QTest::newRow("enclosed entry in the middle") << "QMainWindow|Qtitan::RibbonBar|PMXBaseMenu" << "Qtitan::RibbonBar";
    QTest::newRow("enclosed entry as last class") << "QMainWindow|Qtitan::RibbonBar" << "";
    QTest::newRow("enclosed entry as first class") << "Qtitan::RibbonBar|QToolButton" << "";
    // Entry 13 is stored without bars and so matches at the end of a path. Entry 7 has bars and
    // needs a class after it, as the two rows below show.
    QTest::newRow("entry 13 as last class") << "QWidget|TRVOpenFileDialog" << "TRVOpenFileDialog";
    QTest::newRow("entry 7 as last class") << "QWidget|TRVSaveFileDialog" << "";
    QTest::newRow("entry 7 inside") << "QWidget|TRVSaveFileDialog|QPushButton" << "TRVSaveFileDialog";
    // A bare entry matches as plain text inside a longer class name, and the result is the entry's
    // text, not the class found in the path.
    QTest::newRow("bare entry inside a longer name")
        << "QWidget|MyTRVStandardBQWorkSpaceFrameEx|QPushButton" << "TRVStandardBQWorkSpaceFrame";
    QTest::newRow("entry 17 over 18") << "QWidget|TRVGrosssRateCostRatiosGridFrame|QTableView"
                                      << "TRVGrosssRateCostRatiosGridFrame";
    QTest::newRow("entry 18") << "QWidget|TRVCostRatiosGridFrame|QTableView" << "TRVCostRatiosGridFrame";
    // TRVNewJobWizardForm is entry 1 and TRVQueryForm entry 10, so the first wins although it
    // stands later in the path.
    QTest::newRow("list order over path order") << "QWidget|TRVQueryForm|TRVNewJobWizardForm|QPushButton"
                                                << "TRVNewJobWizardForm";
    QTest::newRow("container list over panes") << "SlaveGroupFrame|TRVPane|TRVQueryForm|QPushButton"
                                               << "TRVQueryForm";
    // The pane name SlaveGroupFrame is found as part of BQSlaveGroupFrame, and the result is the
    // class after that whole part.
    QTest::newRow("pane name inside a part") << "Job|BQSlaveGroupFrame|TRVSpecFrame|QTableView" << "TRVSpecFrame";
    // The same pane name occurs twice. The last occurrence counts, so the result is B and not A.
    QTest::newRow("innermost pane instance") << "SlaveGroupFrame|A|SlaveGroupFrame|B|QLabel" << "B";
    // Depth only counts between occurrences of one pane name. Between different names the name
    // itself decides: the outer SummaryGroupFrame gives C although SlaveGroupFrame lies deeper.
    QTest::newRow("later pane name decides")
        << "QWidget|TRVSummaryGroupFrame|C|SlaveGroupFrame|B|QLabel" << "C";
    QTest::newRow("pane name as last class only") << "QWidget|QFrame|TRVResSumGridFrame" << "";
}

// Passing null for the control leaves only the path text to go by, so no child of a frame can be
// looked up.
void tst_CaptureLocation::containerByClassPath()
{
    QFETCH(QString, path);
    QFETCH(QString, container);
    QCOMPARE(TRVControlLocator::container(path, nullptr, m_containers), container);
}

// The close button sits under the title bar, not under the form, so the lookup needs the control
// itself to reach the frame and its content. A button inside the form must give the same name.
void tst_CaptureLocation::titleBarControlNamesTheFramesForm()
{
    TRVCustomTitleDialog dialog;
    auto *form = new TRVTestSettingsForm;
    dialog.setForm(form);
    QToolButton *close = dialog.titleBar()->closeButton();
    auto *inForm = new QPushButton(form);

    QCOMPARE(TRVControlLocator::container(TRVControlLocator::classPath(close), close, m_containers),
             QStringLiteral("TRVTestSettingsForm"));
    QCOMPARE(TRVControlLocator::container(TRVControlLocator::classPath(inForm), inForm, m_containers),
             QStringLiteral("TRVTestSettingsForm"));

    // A frame whose form is a Qt class: the title bar is the last non-Qt child.
    TRVCustomTitleDialog plain;
    plain.setForm(new QWidget);
    QToolButton *plainClose = plain.titleBar()->closeButton();
    QCOMPARE(TRVControlLocator::container(TRVControlLocator::classPath(plainClose), plainClose, m_containers),
             QStringLiteral("TRVCustomTitleBar"));
}

// The children are listed in creation order, which is also the order of QObject::children(). The
// last child whose class is not Qt's wins.
void tst_CaptureLocation::titleContentClass_data()
{
    QTest::addColumn<QStringList>("children");   // class names to create, in order
    QTest::addColumn<QString>("content");

    QTest::newRow("form last") << QStringList{"bar", "form"} << "TRVTestSettingsForm";
    QTest::newRow("form before Qt children") << QStringList{"form", "qt", "qt"} << "TRVTestSettingsForm";
    QTest::newRow("last non-Qt child wins") << QStringList{"form", "frame", "qt"} << "TRVCustomTitleFrame";
    // With no other class to choose, the last widget child is taken even though it is Qt's:
    // QWidget here, not QLabel.
    QTest::newRow("only Qt children") << QStringList{"label", "qt"} << "QWidget";
    QTest::newRow("no children") << QStringList{} << "";
}

// In the "no children" row the frame still holds the plain QObject, so the empty result also shows
// that non-widgets are skipped.
void tst_CaptureLocation::titleContentClass()
{
    QFETCH(QStringList, children);
    QFETCH(QString, content);

    TRVCustomTitleFrame frame;
    new QObject(&frame);   // not a widget: never counted
    // A kind without a branch of its own, such as "qt", becomes a plain QWidget.
    for (const QString &kind : children) {
        if (kind == QLatin1String("bar"))
            new TRVCustomTitleBar(&frame);
        else if (kind == QLatin1String("form"))
            new TRVTestSettingsForm(&frame);
        else if (kind == QLatin1String("frame"))
            new TRVCustomTitleFrame(&frame);
        else if (kind == QLatin1String("label"))
            new QLabel(&frame);
        else
            new QWidget(&frame);
    }
    QCOMPARE(TRVControlLocator::titleContentClass(&frame), content);
}

// The path is the title class alone, so no class follows it. With null for the control the result
// would be empty; with the dialog passed in, its children supply the name.
void tst_CaptureLocation::parentlessTitleFrameNamesItsContent()
{
    TRVCustomTitleDialog dialog;
    dialog.setForm(new TRVTestSettingsForm);
    QCOMPARE(TRVControlLocator::container(QStringLiteral("TRVCustomTitleDialog"), &dialog, m_containers),
             QStringLiteral("TRVTestSettingsForm"));
}

// A location is frame path, container, class and caption joined by "-". An empty field keeps its
// dash, which gives the leading dash without a work window and the trailing one without a caption.
void tst_CaptureLocation::stepLocation_data()
{
    QTest::addColumn<QString>("framePath");   // "none": no current work window
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("location");

    QTest::newRow("no work window") << "none" << "确定" << "-TRVTestSettingsForm-QPushButton-确定";
    QTest::newRow("work window")
        << "Job|BQGroupFrame|BQModuleFrame|Master" << "确定"
        << "Job|BQGroupFrame|BQModuleFrame|Master-TRVTestSettingsForm-QPushButton-确定";
    QTest::newRow("empty caption") << "Job" << "" << "Job-TRVTestSettingsForm-QPushButton-";
    QTest::newRow("white space trimmed at the ends") << "none" << "OK  " << "-TRVTestSettingsForm-QPushButton-OK";
    // Dashes in a caption are not escaped, so splitting a location at "-" does not give the four
    // fields back.
    QTest::newRow("caption with dashes") << "F" << "QAction-a-b" << "F-TRVTestSettingsForm-QPushButton-QAction-a-b";
    // Chained QString::arg() calls would treat the "%2" of the frame path as a marker and put a
    // later field there. The fields have to go in without being scanned again.
    QTest::newRow("markers inside fields stay text")
        << "Job|%2|Master" << "100%1" << "Job|%2|Master-TRVTestSettingsForm-QPushButton-100%1";
}

void tst_CaptureLocation::stepLocation()
{
    QFETCH(QString, framePath);
    QFETCH(QString, caption);
    QFETCH(QString, location);

    TRVControlManager manager;
    TestWorkWindow window(framePath);
    if (framePath != QLatin1String("none")) {
        QEvent activate(QEvent::WindowActivate);
        manager.eventFilter(&window, &activate);
    }
    TRVCustomTitleDialog dialog;
    auto *form = new TRVTestSettingsForm;
    dialog.setForm(form);
    auto *button = new QPushButton(form);

    QCOMPARE(manager.chain()->controlLocation(button, caption), location);
}

// The caption comes from the item directly before the field in the same layout, if that is a label
// or a button.
void tst_CaptureLocation::labelFor_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("caption");

    QTest::newRow("label before") << "label-field" << "单价";
    QTest::newRow("button before") << "button-field" << "浏览";
    QTest::newRow("first item") << "field-label" << "";
    QTest::newRow("edit before") << "edit-field" << "";
    // The spacer is the item before the field, and the search does not step back over it to the
    // label.
    QTest::newRow("spacing before") << "spacing-field" << "";
    QTest::newRow("nested two deep") << "nested" << "数量";
    QTest::newRow("not in the layout") << "absent" << "";
    QTest::newRow("no layout") << "null" << "";
}

// The layout is installed on the parent, so the widgets added to it become the parent's children
// and go with it.
void tst_CaptureLocation::labelFor()
{
    QFETCH(QString, shape);
    QFETCH(QString, caption);

    QWidget parent;
    auto *field = new QLineEdit(&parent);
    auto *layout = new QHBoxLayout(&parent);
    if (shape == QLatin1String("label-field")) {
        layout->addWidget(new QLabel(QStringLiteral("单价")));
        layout->addWidget(field);
    } else if (shape == QLatin1String("button-field")) {
        layout->addWidget(new QPushButton(QStringLiteral("浏览")));
        layout->addWidget(field);
    } else if (shape == QLatin1String("field-label")) {
        layout->addWidget(field);
        layout->addWidget(new QLabel(QStringLiteral("单价")));
    } else if (shape == QLatin1String("edit-field")) {
        layout->addWidget(new QLineEdit);
        layout->addWidget(field);
    } else if (shape == QLatin1String("spacing-field")) {
        layout->addWidget(new QLabel(QStringLiteral("单价")));
        layout->addSpacing(4);
        layout->addWidget(field);
    } else if (shape == QLatin1String("nested")) {
        // A label of another row first, then rows inside nested layouts.
        layout->addWidget(new QLabel(QStringLiteral("名称")));
        auto *column = new QVBoxLayout;
        layout->addLayout(column);
        column->addWidget(new QLabel(QStringLiteral("标题")));
        auto *grid = new QGridLayout;
        column->addLayout(grid);
        // The field's neighbour is the label in the innermost grid, so the labels of the outer row
        // and of the column must not be returned.
        grid->addWidget(new QLabel(QStringLiteral("数量")), 0, 0);
        grid->addWidget(field, 0, 1);
    } else if (shape == QLatin1String("absent")) {
        // The field is a child of the parent but was not added to the layout, so the label beside
        // it must not be taken.
        layout->addWidget(new QLabel(QStringLiteral("单价")));
    }

    QLayout *searched = shape == QLatin1String("null") ? nullptr : layout;
    QCOMPARE(TRVControlLocator::labelFor(searched, field), caption);
}

// The head is the first step's frame path with its dash. It is cut from the later steps, which are
// then joined with "-".
void tst_CaptureLocation::chainLocation_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("chain");

    QTest::newRow("no step") << QStringList{} << "";
    // The first step is not cut, although "Job-" occurs in it twice.
    QTest::newRow("one step kept as it is") << QStringList{"Job-A-Job-B"} << "Job-A-Job-B";
    QTest::newRow("example of three steps")
        << QStringList{
               "Job|ResSumGroupFrame|ResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-强制修改不含税预算价",
               "Job|ResSumGroupFrame|ResSumModuleFrame|Master-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-确定",
               "Job|ResSumGroupFrame|ResSumModuleFrame|Master-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-accepted"}
        << "Job|ResSumGroupFrame|ResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-强制修改不含税预算价"
           "-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-确定"
           "-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-accepted";
    // The head is "F-". Cutting it wherever it occurs turns "F-B-QPushButton-F-F-" into
    // "B-QPushButton-", so matching text in the caption goes too.
    QTest::newRow("every occurrence of the head goes")
        << QStringList{"F-A-x-y", "F-B-QPushButton-F-F-"} << "F-A-x-y-B-QPushButton-";
    QTest::newRow("another frame path stays") << QStringList{"F-A-x-y", "G-B-x-y"} << "F-A-x-y-G-B-x-y";
    QTest::newRow("head is case-sensitive") << QStringList{"Job-A-x-y", "job-B-x-y"} << "Job-A-x-y-job-B-x-y";
    // The head would be a lone "-" here. Cutting each one would run the fields together, so only
    // the leading dash goes.
    QTest::newRow("no work window: only the empty frame path goes")
        << QStringList{"-TRVForm-QPushButton-OK", "-TRVForm-QPushButton-accepted"}
        << "-TRVForm-QPushButton-OK-TRVForm-QPushButton-accepted";
}

void tst_CaptureLocation::chainLocation()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, chain);
    QCOMPARE(TRVControlLocator::chainLocation(steps), chain);

    TRVControlManager manager;
    for (const QString &step : steps)
        manager.chain()->pushStep(step);
    QCOMPARE(manager.chain()->chainLocation(), chain);
}

// The main function made here creates the application object that widgets need. The moc file is
// included because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(tst_CaptureLocation)
#include "tst_capture_location.moc"
