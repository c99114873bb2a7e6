/*
 * Builds the demo's main window and answers its commands. The constructor makes the ribbon, then
 * three module pages in a tab widget and a command row, keeping pointers to the widgets that the
 * scripted session operates. The session finds tabs, list rows and grid cells by index, so the
 * order in which they are added here has to match DemoSession.cpp. The dialog commands return only
 * when their dialog closes, while timers keep firing in its event loop; recalculate blocks the
 * event loop altogether.
 */
#include "TRVMainForm.h"

#include "PMXBaseMenu.h"
#include "QtitanRibbonBar.h"
#include "QtitanRibbonButton.h"
#include "TRVCustomTitleDialog.h"
#include "TRVModuleFrame.h"
#include "TRVProjectOptionForm.h"
#include "TRVResBatchConvForm.h"
#include "ZXRYNVTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Both counts are set before the cells, since a table ignores an item placed outside its size. The
// grid owns the items. Cells hold text, so a code such as 00010101 keeps its leading zeros.
void fillGrid(ZXRYNVTableView *grid, const QStringList &columns,
              const QList<QStringList> &rows)
{
    grid->setColumnCount(columns.size());
    grid->setHorizontalHeaderLabels(columns);
    grid->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column)
            grid->setItem(row, column, new QTableWidgetItem(rows.at(row).at(column)));
    }
    grid->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

TRVMainForm::TRVMainForm(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("userlog-demo — 演示工程-教学楼"));
    resize(960, 640);
    buildRibbon();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_modules = new QTabWidget(central);
    // The pages are created without a parent; addTab hands them to the tab widget. The order gives
    // the indexes 0, 1 and 2, and the session clicks tab 2.
    m_modules->addTab(buildBillModule(), QStringLiteral("分部分项"));
    m_modules->addTab(buildMeasureModule(), QStringLiteral("措施项目"));
    m_modules->addTab(buildResourceModule(), QStringLiteral("人材机汇总"));
    layout->addWidget(m_modules);

    auto *commands = new QHBoxLayout;
    m_options = new QPushButton(QStringLiteral("工程选项"), central);
    commands->addStretch();
    commands->addWidget(m_options);
    layout->addLayout(commands);
    setCentralWidget(central);
    statusBar()->showMessage(QStringLiteral("就绪"));

    connect(m_options, &QPushButton::clicked, this, &TRVMainForm::openProjectOptions);
}

QTabBar *TRVMainForm::moduleTabs() const
{
    return m_modules->tabBar();
}

void TRVMainForm::buildRibbon()
{
    m_ribbon = new Qtitan::RibbonBar(this);
    m_conversionButton = new Qtitan::RibbonButton(m_ribbon);
    m_conversionButton->setText(QStringLiteral("换算"));
    // Opens the menu on the press itself, which is all the session sends.
    m_conversionButton->setPopupMode(QToolButton::InstantPopup);

    // Parented to the button because setMenu does not take ownership of the menu.
    m_conversionMenu = new PMXBaseMenu(m_conversionButton);
    m_batchConversion = m_conversionMenu->addAction(QStringLiteral("批量换算"));
    m_conversionMenu->addAction(QStringLiteral("查询清单"));
    m_conversionButton->setMenu(m_conversionMenu);
    m_ribbon->addButton(m_conversionButton);
    // Puts the ribbon where a menu bar would stand; the main window owns it from here.
    setMenuWidget(m_ribbon);

    connect(m_batchConversion, &QAction::triggered, this, &TRVMainForm::openBatchConversion);
}

TRVModuleFrame *TRVMainForm::buildBillModule()
{
    auto *frame = new TRVModuleFrame(QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master"),
                                     QStringLiteral("分部分项"));
    auto *layout = new QVBoxLayout(frame);
    auto *options = new QHBoxLayout;
    m_showItems = new QCheckBox(QStringLiteral("显示子目"), frame);
    m_pricing = new QComboBox(frame);
    // The first entry becomes current by itself, so one Down key from there selects the second.
    m_pricing->addItems({QStringLiteral("清单计价"), QStringLiteral("定额计价")});
    options->addWidget(m_showItems);
    options->addSpacing(24);
    options->addWidget(new QLabel(QStringLiteral("计价方式"), frame));
    options->addWidget(m_pricing);
    options->addStretch();
    layout->addLayout(options);

    auto *bill = new ZXRYNVTableView(frame);
    fillGrid(bill, {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("单位"),
                    QStringLiteral("工程量")},
             {{QStringLiteral("010101001001"), QStringLiteral("平整场地"), QStringLiteral("m2"),
               QStringLiteral("1250.00")},
              {QStringLiteral("010101002001"), QStringLiteral("挖一般土方"), QStringLiteral("m3"),
               QStringLiteral("860.50")}});
    layout->addWidget(bill);
    // Makes Tab lead from the check box to the combo box whatever the order of creation; the
    // session waits for exactly that focus change.
    QWidget::setTabOrder(m_showItems, m_pricing);
    return frame;
}

TRVModuleFrame *TRVMainForm::buildMeasureModule()
{
    auto *frame = new TRVModuleFrame(
        QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master"),
        QStringLiteral("措施项目"));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(new QLabel(QStringLiteral("安全文明施工费、夜间施工增加费……"), frame));
    layout->addStretch();
    return frame;
}

TRVModuleFrame *TRVMainForm::buildResourceModule()
{
    auto *frame = new TRVModuleFrame(
        QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master"),
        QStringLiteral("人材机汇总"));
    auto *layout = new QHBoxLayout(frame);
    m_categories = new QListWidget(frame);
    // Row 1, 材料, is the one the session clicks, once to select it and later in a burst.
    m_categories->addItems({QStringLiteral("人工"), QStringLiteral("材料"),
                            QStringLiteral("机械"), QStringLiteral("设备")});
    m_categories->setMaximumWidth(160);
    layout->addWidget(m_categories);

    auto *right = new QVBoxLayout;
    m_resources = new ZXRYNVTableView(frame);
    // The session types 0.52 at row 1, column 3, counted from 0: the price 0.45 of 水泥 42.5.
    fillGrid(m_resources,
             {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("类别"),
              QStringLiteral("市场价")},
             {{QStringLiteral("00010101"), QStringLiteral("综合工日"), QStringLiteral("人工"),
               QStringLiteral("128.00")},
              {QStringLiteral("04010101"), QStringLiteral("水泥 42.5"), QStringLiteral("材料"),
               QStringLiteral("0.45")},
              {QStringLiteral("99010101"), QStringLiteral("履带式推土机"),
               QStringLiteral("机械"), QStringLiteral("820.00")}});
    right->addWidget(m_resources);
    auto *importRow = new QHBoxLayout;
    m_importPrices = new QPushButton(QStringLiteral("导入市场价"), frame);
    // Disabled until the project has a report template: clicks on it do
    // nothing.
    m_exportReport = new QPushButton(QStringLiteral("导出报表"), frame);
    m_exportReport->setEnabled(false);
    m_recalculate = new QPushButton(QStringLiteral("重新计算"), frame);
    importRow->addStretch();
    importRow->addWidget(m_recalculate);
    importRow->addWidget(m_exportReport);
    importRow->addWidget(m_importPrices);
    right->addLayout(importRow);
    layout->addLayout(right);

    connect(m_importPrices, &QPushButton::clicked, this, &TRVMainForm::importPriceFile);
    connect(m_recalculate, &QPushButton::clicked, this, &TRVMainForm::recalculate);
    return frame;
}

void TRVMainForm::openBatchConversion()
{
    // Lives on the stack: when the function returns, the dialog goes and takes along the form it
    // was given.
    TRVCustomTitleDialog dialog(QStringLiteral("批量换算"), this);
    auto *form = new TRVResBatchConvForm;
    dialog.setContentForm(form);
    // The form only signals; accept and reject are what end exec. Only an accepted dialog changes
    // the status bar.
    connect(form, &TRVResBatchConvForm::confirmed, &dialog, &QDialog::accept);
    connect(form, &TRVResBatchConvForm::cancelled, &dialog, &QDialog::reject);
    if (dialog.exec() == QDialog::Accepted)
        statusBar()->showMessage(QStringLiteral("批量换算完成"));
}

void TRVMainForm::importPriceFile()
{
    // DontUseNativeDialog keeps the file dialog a Qt widget, so that the session can find it as
    // the active modal widget and type into it. A cancelled dialog gives an empty string.
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("导入市场价文件"), m_priceDirectory,
        QStringLiteral("价格文件 (*.csv *.xlsx);;所有文件 (*)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty())
        statusBar()->showMessage(QStringLiteral("已导入 %1").arg(QFileInfo(file).fileName()));
}

// Recalculates the project on the GUI thread, as the host does: the window
// does not respond until it is done.
void TRVMainForm::recalculate()
{
    // Timers cannot fire during the sleep: a session step falling due meanwhile starts after the
    // message is set.
    QThread::msleep(1200);
    statusBar()->showMessage(QStringLiteral("重新计算完成"));
}

void TRVMainForm::openProjectOptions()
{
    // Accept and reject both just close this dialog: the result of exec is not used.
    TRVCustomTitleDialog dialog(QStringLiteral("工程选项"), this);
    auto *form = new TRVProjectOptionForm;
    dialog.setContentForm(form);
    connect(form, &TRVProjectOptionForm::confirmed, &dialog, &QDialog::accept);
    connect(form, &TRVProjectOptionForm::cancelled, &dialog, &QDialog::reject);
    dialog.exec();
}
