// The real-input tests' own host: a plain Qt Widgets program with the kinds
// of windows the library has to read right. On Linux it runs under
// scripts/userlog-run, so the library comes in as a host loads it, and the
// program knows nothing of the library. Its Windows build (the Windows
// real-input tier, built with USERLOG_HOST_LOADS_LIBRARY) loads
// TRVUserActionLog.dll itself once its QApplication exists, as the host
// does, with the settings and records file the environment names
// (demo/preload/UserlogStart.h).
//
//   main window  "Real input host": a notes editor as central widget (its
//                caption lookup runs in a main window's layout), a dock with
//                tabs "&Inputs" and "&Tree", a "&File" menu, and a close that
//                asks "Save changes?" while the notes are modified
//   Inputs tab   a read-only "Display" that "Add one" fills (the program's
//                own change), spin boxes "Count" and "Other", combo box
//                "Unit", check box "Include tax"
//                a disabled "Export", "Recalculate" (its slot keeps the
//                program busy for 1.2 s) and a list "Categories"
//   Tree tab     a "Find" field, then a tree of two nodes with children
//   More dock    radio buttons "&Round", "&Square", "F&lat" in a group box,
//                slider "Size", combo box "Level", editable combo box
//                "Colour", spin box "Copies", line edit "Note"
//   dialog       TRVResBatchConvForm from "&File" > "&Open form": "Name",
//                check box "Replace", OK (the default button) and Cancel

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

class TRVResBatchConvForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRVResBatchConvForm(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Batch form"));
        auto *form = new QFormLayout(this);
        form->addRow(QStringLiteral("Name"), new QLineEdit);
        form->addRow(new QCheckBox(QStringLiteral("Replace")));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }
};

class HostWindow : public QMainWindow
{
    Q_OBJECT
public:
    HostWindow()
    {
        setWindowTitle(QStringLiteral("Real input host"));
        m_notes = new QTextEdit;
        m_notes->setObjectName(QStringLiteral("notes"));
        setCentralWidget(m_notes);

        QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&Open form"), this, [this] {
            TRVResBatchConvForm form(this);
            form.exec();
        });
        file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

        auto *tabs = new QTabWidget;
        auto *inputs = new QWidget;
        auto *form = new QFormLayout(inputs);
        auto *display = new QLineEdit;
        display->setObjectName(QStringLiteral("display"));
        display->setReadOnly(true);
        form->addRow(QStringLiteral("Display"), display);
        auto *addOne = new QPushButton(QStringLiteral("Add one"));
        connect(addOne, &QPushButton::clicked, display, [display] { display->setText(display->text() + QLatin1Char('1')); });
        form->addRow(addOne);
        auto *count = new QSpinBox;
        count->setObjectName(QStringLiteral("count"));
        form->addRow(QStringLiteral("Count"), count);
        auto *other = new QSpinBox;
        other->setObjectName(QStringLiteral("other"));
        form->addRow(QStringLiteral("Other"), other);
        auto *unit = new QComboBox;
        unit->setObjectName(QStringLiteral("unit"));
        unit->addItems({QStringLiteral("metre"), QStringLiteral("foot"), QStringLiteral("inch")});
        form->addRow(QStringLiteral("Unit"), unit);
        form->addRow(new QCheckBox(QStringLiteral("Include tax")));
        auto *exportButton = new QPushButton(QStringLiteral("Export"));
        exportButton->setEnabled(false);
        auto *recalculate = new QPushButton(QStringLiteral("Recalculate"));
        connect(recalculate, &QPushButton::clicked, this, [] { QThread::msleep(1200); });
        auto *commands = new QHBoxLayout;
        commands->addWidget(exportButton);
        commands->addWidget(recalculate);
        form->addRow(commands);
        auto *categories = new QListWidget;
        categories->setObjectName(QStringLiteral("categories"));
        categories->addItems({QStringLiteral("Labour"), QStringLiteral("Material"), QStringLiteral("Plant")});
        form->addRow(QStringLiteral("Categories"), categories);
        tabs->addTab(inputs, QStringLiteral("&Inputs"));

        auto *treePage = new QWidget;
        auto *treeLayout = new QVBoxLayout(treePage);
        auto *find = new QLineEdit;
        find->setObjectName(QStringLiteral("find"));
        treeLayout->addWidget(find);
        auto *tree = new QTreeWidget;
        tree->setObjectName(QStringLiteral("tree"));
        treeLayout->addWidget(tree);
        tree->setHeaderHidden(true);
        for (const QString &name : {QStringLiteral("Bill"), QStringLiteral("Measures")}) {
            auto *node = new QTreeWidgetItem(tree, {name});
            for (int i = 1; i <= 2; ++i)
                new QTreeWidgetItem(node, {QStringLiteral("%1 %2").arg(name).arg(i)});
        }
        tabs->addTab(treePage, QStringLiteral("&Tree"));

        auto *dock = new QDockWidget(QStringLiteral("Inputs"));
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dock->setWidget(tabs);
        addDockWidget(Qt::LeftDockWidgetArea, dock);

        auto *more = new QWidget;
        auto *moreForm = new QFormLayout(more);
        auto *shape = new QGroupBox(QStringLiteral("Shape"));
        auto *shapeLayout = new QVBoxLayout(shape);
        for (const QString &name : {QStringLiteral("&Round"), QStringLiteral("&Square"), QStringLiteral("F&lat")})
            shapeLayout->addWidget(new QRadioButton(name));
        static_cast<QRadioButton *>(shapeLayout->itemAt(0)->widget())->setChecked(true);
        moreForm->addRow(shape);
        auto *size = new QSlider(Qt::Horizontal);
        size->setObjectName(QStringLiteral("size"));
        size->setRange(0, 20);
        size->setValue(10);
        size->setPageStep(5);
        moreForm->addRow(QStringLiteral("Size"), size);
        auto *level = new QComboBox;
        level->setObjectName(QStringLiteral("level"));
        level->addItems({QStringLiteral("low"), QStringLiteral("mid"), QStringLiteral("high")});
        moreForm->addRow(QStringLiteral("Level"), level);
        auto *colour = new QComboBox;
        colour->setObjectName(QStringLiteral("colour"));
        colour->setEditable(true);
        colour->addItems({QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")});
        moreForm->addRow(QStringLiteral("Colour"), colour);
        auto *copies = new QSpinBox;
        copies->setObjectName(QStringLiteral("copies"));
        copies->setValue(3);
        moreForm->addRow(QStringLiteral("Copies"), copies);
        auto *note = new QLineEdit;
        note->setObjectName(QStringLiteral("note"));
        moreForm->addRow(QStringLiteral("Note"), note);
        auto *moreDock = new QDockWidget(QStringLiteral("More"));
        moreDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        moreDock->setWidget(more);
        addDockWidget(Qt::RightDockWidgetArea, moreDock);
        resize(1060, 720);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (!m_notes->document()->isModified()) {
            event->accept();
            return;
        }
        const auto answer = QMessageBox::question(this, QStringLiteral("Real input host"),
                                                  QStringLiteral("Save changes?"),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            event->ignore();
        else
            event->accept();
    }

private:
    QTextEdit *m_notes;
};

#if defined(USERLOG_HOST_LOADS_LIBRARY)
#  include "UserlogStart.h"
#endif

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
#if defined(USERLOG_HOST_LOADS_LIBRARY)
    startUserLogFromEnvironment(QCoreApplication::applicationDirPath()
                                    + QStringLiteral("/TRVUserActionLog.dll"),
                                "userlog-realinput-host");
#endif
    HostWindow window;
    window.show();
    return app.exec();
}

#include "RealInputHost.moc"
