// The signals the fixed control helpers claim, as the running Qt numbers
// them. Claims name a signal by its signature and are turned into the
// declaring class's local index at run time, because the numbering is Qt's:
// several indices differ between Qt 5.15 and Qt 6 (QAction::triggered(bool)
// is 1 in Qt 5 and 4 in Qt 6). Each claim must be found, resolve back from
// its absolute index, and be the only claim of its kind.

#include "TRVControlManager.h"
#include "TRVSignalDispatch.h"
#include "TRVUserLogBaseControlHelper.h"

#include <QtTest>

class tst_CaptureSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void claimedSignalIsFoundBySignature_data();
    void claimedSignalIsFoundBySignature();
    void noOtherSignalIsClaimed();

private:
    struct Claim
    {
        const QMetaObject *metaObject;
        int localIndex;
        QString helper;
    };
    QList<Claim> m_claims;
    TRVControlManager *m_manager = nullptr;
};

void tst_CaptureSignals::initTestCase()
{
    m_manager = new TRVControlManager;
    QVERIFY(m_manager->setUp());
    for (TRVUserLogBaseControlHelper *helper : m_manager->helpers()) {
        for (const TRVSignalId &id : helper->claimedSignals())
            m_claims.append({id.first, id.second, QString::fromLatin1(helper->metaObject()->className())});
    }
}

void tst_CaptureSignals::cleanupTestCase()
{
    delete m_manager;
}

void tst_CaptureSignals::claimedSignalIsFoundBySignature_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QString>("declaringClass");
    QTest::addColumn<QByteArray>("signature");

    const auto row = [](const char *helper, const char *declaringClass, const char *signature) {
        QTest::addRow("%s::%s", declaringClass, signature)
            << QString::fromLatin1(helper) << QString::fromLatin1(declaringClass) << QByteArray(signature);
    };
    row("TRVUserLogButtonControlHepler", "QAbstractButton", "clicked(bool)");
    row("TRVUserlogActionControlHelper", "QAction", "triggered(bool)");
    row("TRVUserLogComboBoxControlHelper", "QComboBox", "currentIndexChanged(int)");
    row("TRVUserLogTabBarControlHelper", "QTabBar", "currentChanged(int)");
    row("TRVUserLogViewItemControlHelper", "QItemSelectionModel", "currentChanged(QModelIndex,QModelIndex)");
    row("TRVUserLogViewItemControlHelper", "QItemSelectionModel", "selectionChanged(QItemSelection,QItemSelection)");
    row("TRVUserLogViewItemControlHelper", "QTreeView", "collapsed(QModelIndex)");
    row("TRVUserLogViewItemControlHelper", "QTreeView", "expanded(QModelIndex)");
    row("TRVUserLogViewItemControlHelper", "QAbstractItemView", "doubleClicked(QModelIndex)");
    row("TRVUserLogEidtWidgetControlHelper", "QLineEdit", "textChanged(QString)");
    row("TRVUserLogEidtWidgetControlHelper", "QTextEdit", "textChanged()");
    row("TRVUserLogEidtWidgetControlHelper", "QAbstractSpinBox", "editingFinished()");
    row("TRVUserLogDialogControlHelper", "QDialog", "accepted()");
    row("TRVUserLogSliderControlHelper", "QAbstractSlider", "valueChanged(int)");
}

void tst_CaptureSignals::claimedSignalIsFoundBySignature()
{
    QFETCH(QString, helper);
    QFETCH(QString, declaringClass);
    QFETCH(QByteArray, signature);

    const Claim *found = nullptr;
    for (const Claim &claim : qAsConst(m_claims)) {
        const QMetaMethod method =
            claim.metaObject->method(claim.metaObject->methodOffset() + claim.localIndex);
        if (claim.helper == helper && QLatin1String(claim.metaObject->className()) == declaringClass
            && method.methodSignature() == signature)
            found = &claim;
    }
    QVERIFY2(found, "the helper holds no claim of this signal");
    const QMetaMethod method = found->metaObject->method(found->metaObject->methodOffset() + found->localIndex);
    QCOMPARE(method.methodType(), QMetaMethod::Signal);

    // Qt's dispatch reports the absolute index: it must lead back to the claim.
    const int absolute = TRVSignalDispatch::absoluteIndex(found->metaObject, found->localIndex);
    const QMetaObject *declaring = nullptr;
    int local = -1;
    QVERIFY(TRVSignalDispatch::resolveSignal(found->metaObject, absolute, &declaring, &local));
    QCOMPARE(declaring, found->metaObject);
    QCOMPARE(local, found->localIndex);
    qInfo("Qt %s: %s::%s local index %d, absolute index %d", qVersion(),
          qPrintable(declaringClass), signature.constData(), found->localIndex, absolute);
}

void tst_CaptureSignals::noOtherSignalIsClaimed()
{
    // One row above for each claim: a helper claiming more must be listed.
    QCOMPARE(m_claims.size(), 14);
}

QTEST_MAIN(tst_CaptureSignals)
#include "tst_capture_signals.moc"
