#pragma once

#include <QMainWindow>

class PMXBaseMenu;
class QAction;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTabBar;
class QTabWidget;
class TRVModuleFrame;
class ZXRYNVTableView;

namespace Qtitan {
class RibbonBar;
class RibbonButton;
} // namespace Qtitan

// The main window of the demo host: a ribbon bar on top, the three editing
// modules of a unit project as tabs, and a row of project commands below.
// The accessors exist for the scripted session, which clicks and types into
// these widgets like a user would.
class TRVMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TRVMainForm(QWidget *parent = nullptr);

    Qtitan::RibbonButton *conversionButton() const { return m_conversionButton; }
    PMXBaseMenu *conversionMenu() const { return m_conversionMenu; }
    QAction *batchConversionAction() const { return m_batchConversion; }
    QCheckBox *showItemsBox() const { return m_showItems; }
    QComboBox *pricingCombo() const { return m_pricing; }
    QTabBar *moduleTabs() const;
    QListWidget *categoryList() const { return m_categories; }
    ZXRYNVTableView *resourceGrid() const { return m_resources; }
    QPushButton *importPriceButton() const { return m_importPrices; }
    QPushButton *exportReportButton() const { return m_exportReport; }
    QPushButton *recalculateButton() const { return m_recalculate; }
    QPushButton *optionsButton() const { return m_options; }

    // The directory the file dialog opens in.
    void setPriceFileDirectory(const QString &directory) { m_priceDirectory = directory; }

private:
    void buildRibbon();
    TRVModuleFrame *buildBillModule();
    TRVModuleFrame *buildMeasureModule();
    TRVModuleFrame *buildResourceModule();

    void openBatchConversion();
    void importPriceFile();
    void openProjectOptions();
    void recalculate();

    Qtitan::RibbonBar *m_ribbon = nullptr;
    Qtitan::RibbonButton *m_conversionButton = nullptr;
    PMXBaseMenu *m_conversionMenu = nullptr;
    QAction *m_batchConversion = nullptr;
    QTabWidget *m_modules = nullptr;
    QCheckBox *m_showItems = nullptr;
    QComboBox *m_pricing = nullptr;
    QListWidget *m_categories = nullptr;
    ZXRYNVTableView *m_resources = nullptr;
    QPushButton *m_importPrices = nullptr;
    QPushButton *m_exportReport = nullptr;
    QPushButton *m_recalculate = nullptr;
    QPushButton *m_options = nullptr;
    QString m_priceDirectory;
};
