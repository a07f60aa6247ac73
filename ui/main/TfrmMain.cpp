// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "main/TfrmMain.h"

#include "common/Accessibility.h"
#include "common/AnswerHint.h"
#include "common/Application.h"
#include "common/Faults.h"
#include "common/MessageBox.h"
#include "common/OkvedTips.h"
#include "common/Palette.h"
#include "common/Pictures.h"
#include "common/TextBridge.h"
#include "common/TreeByCodes.h"
#include "common/WindowPlacement.h"
#include "okonh/Classifier.h"
#include "okonh/CodeAnswer.h"
#include "okonh/Text.h"
#include "okonh/utils.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStringListModel>
#include <QToolButton>
#include <cstdio>
#include <utility>

TfrmMain* frmMain = nullptr;

namespace {

QLabel* NavyLabel(QWidget* parent, const char* name, const QString& text, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    label->setGeometry(6, y, label->sizeHint().width(), 13);
    return label;
}

QPlainTextEdit* AnswerField(QWidget* parent, const char* name, const QRect& geometry) {
    auto* field = new QPlainTextEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setReadOnly(true);
    // Read-only still lets the keyboard move through and select the answer.
    field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    field->setTabChangesFocus(true);
    field->setFocusPolicy(Qt::StrongFocus);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    field->setGeometry(geometry);
    return field;
}

QToolButton* PictureButton(QWidget* parent, const char* name, const QString& picture,
                           const QString& tip, const QRect& geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(okonh::ui::PictureIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    button->setGeometry(geometry);
    return button;
}

// Qt repaints an answer field whole only when its hint appears or goes; a hint replaced by
// another would be drawn over the old one's pixels only where the text changed. A screen reader
// reads the hint as the field's description, in its longest form.
void SetHint(QPlainTextEdit* field, const QString& hint, const QString& description) {
    field->setAccessibleDescription(description);
    if (field->placeholderText() == hint)
        return;
    field->setPlaceholderText(hint);
    field->viewport()->update();
}

// Whether `hint` fits the field whole, drawn as Qt draws a placeholder: word-wrapped from the
// document's margin, and never scrolled.
bool HintFits(const QPlainTextEdit* field, const QString& hint) {
    const int margin = static_cast<int>(field->document()->documentMargin());
    const QRect area = field->viewport()->rect().adjusted(margin, margin, 0, 0);
    return field->fontMetrics()
               .boundingRect(area, Qt::AlignTop | Qt::TextWordWrap, hint)
               .height() <= area.height();
}

// The history as the query box's list: texts only, chosen but never edited in the list.
class HistoryModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }
};

} // namespace

TfrmMain::TfrmMain(QStringList arguments, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      FormStorage1(QStringLiteral("zvOKONH"), "frmMain", "txtKod.Items"),
      m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("frmMain"));
    okonh::ui::SetAccessibleRole(this, QAccessible::Window);
    // Drawn for a light window: the navy captions stay readable under a dark desktop scheme.
    okonh::ui::UseLightPalette(this);
    setWindowTitle(QStringLiteral("Quorvin"));
    setWindowIcon(okonh::ui::PictureIcon(QStringLiteral("okonh")));
    setFixedSize(385, 227);
    // The layout is in pixels; a font of this size fits the labels and boxes.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    Label1 = NavyLabel(this, "Label1", QStringLiteral("Код или список кодов для поиска"), 4);

    txtKod = new QComboBox(this);
    txtKod->setObjectName(QStringLiteral("txtKod"));
    // A list of plain texts: a history of thousands of searches is restored in one step, where
    // the default model would make an item object for each.
    txtKod->setModel(new HistoryModel(txtKod));
    txtKod->setEditable(true);
    // The history is written by the search alone, and a completion must never change the
    // typed codes.
    txtKod->setInsertPolicy(QComboBox::NoInsert);
    txtKod->setCompleter(nullptr);
    txtKod->setMaxVisibleItems(8);
    txtKod->setGeometry(4, 17, 241, 21);
    txtKod->installEventFilter(this);
    // Before the list's own handling, which would only close it on Enter.
    txtKod->view()->installEventFilter(this);

    Button1 = new QToolButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Поиск"));
    Button1->setIcon(okonh::ui::PictureIcon(QStringLiteral("main-search")));
    Button1->setIconSize(QSize(16, 16));
    Button1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Button1->setFocusPolicy(Qt::NoFocus);
    Button1->setGeometry(247, 15, 92, 25);

    Label2 = NavyLabel(this, "Label2", QStringLiteral("Отрасль или список отраслей"), 38);
    mKod = AnswerField(this, "mKod", QRect(4, 51, 334, 72));
    Label3 =
        NavyLabel(this, "Label3", QStringLiteral("Предприятия, относящиеся к этим отраслям"), 128);
    mKod1 = AnswerField(this, "mKod1", QRect(4, 141, 335, 82));

    Button4 = PictureButton(this, "Button4", QStringLiteral("main-info"),
                            QStringLiteral("Информация об ОКОНХ"), QRect(346, 15, 35, 35));
    Button3 = PictureButton(this, "Button3", QStringLiteral("main-tree"),
                            QStringLiteral("Дерево отраслей"), QRect(346, 50, 35, 35));
    Button5 = PictureButton(this, "Button5", QStringLiteral("main-about"),
                            QStringLiteral("Инфорация об авторах"), QRect(346, 85, 35, 32));
    Button2 = PictureButton(this, "Button2", QStringLiteral("main-exit"), QStringLiteral("Выход"),
                            QRect(346, 188, 35, 35));
    Button3->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("По кодам ОКОНХ"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("По отраслям"));
    N2->setObjectName(QStringLiteral("N2"));
    connect(PopupMenu1, &QMenu::aboutToHide, Button3, [this] { Button3->setDown(false); });

    setTabOrder(txtKod, mKod);
    setTabOrder(mKod, mKod1);
    Label1->setBuddy(txtKod);
    Label2->setBuddy(mKod);
    Label3->setBuddy(mKod1);
    okonh::ui::NameControls(this);

    // The buttons never take the focus, so the windows they open get keys of their own.
    const auto shortcut = [this](QKeySequence keys, auto slot) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    shortcut(QKeySequence(Qt::Key_F1), &TfrmMain::Button4Click);
    // From the keyboard the first view is highlighted at once, so F2 and Enter open the tree.
    shortcut(QKeySequence(Qt::Key_F2), [this] {
        Button3MouseDown();
        PopupMenu1->setActiveAction(N1);
    });
    okonh::ui::SetShortcutDescription(Button1, QStringLiteral("Enter"));
    okonh::ui::SetShortcutDescription(Button4, QStringLiteral("F1"));
    okonh::ui::SetShortcutDescription(Button3, QStringLiteral("F2"));

    connect(Button1, &QToolButton::clicked, this, &TfrmMain::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TfrmMain::Button2Click);
    connect(Button4, &QToolButton::clicked, this, &TfrmMain::Button4Click);
    connect(Button5, &QToolButton::clicked, this, &TfrmMain::Button5Click);
    connect(N1, &QAction::triggered, this, &TfrmMain::N1Click);
    connect(N2, &QAction::triggered, this, &TfrmMain::N2Click);

    okonh::LoadNames(shOKONH);
    okonh::LoadEnterprises(shOkonh1);
}

TfrmMain::~TfrmMain() {
    // A run that ended without closing the window still keeps its history.
    if (FormStorage1.Restored() && !FormStorage1.Saved() && QCoreApplication::instance() != nullptr)
        SaveHistory();
}

void TfrmMain::SetTables(okonh::ClassifierTable names, okonh::ClassifierTable enterprises) {
    shOKONH = std::move(names);
    shOkonh1 = std::move(enterprises);
    emit TablesReplaced();
}

std::vector<std::string> TfrmMain::HistoryItems() const {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(txtKod->count()));
    for (int i = 0; i < txtKod->count(); ++i)
        items.push_back(okonh::ui::ToCore(txtKod->itemText(i)));
    return items;
}

void TfrmMain::Button1Click() {
    okonh::ui::ReportFaults(this, [this] {
        emit TablesNeeded();
        const QString typed = txtKod->currentText();
        const std::string query = okonh::ui::ToCore(typed);
        if (okonh::IsBlankText(query)) {
            okonh::ui::ShowMessage(this, okonh::ui::ApplicationTitle(),
                                   QStringLiteral("Сначала необходимо ввести код ОКОНХ."));
            return;
        }
        txtKod->insertItem(0, typed);
        // Inserting may move the current item; the box keeps what was typed.
        if (txtKod->currentText() != typed)
            txtKod->setEditText(typed);

        mKod->clear();
        mKod->setPlainText(
            okonh::ui::FromCore(okonh::FindByCodes(okonh::CutQuery(query), shOKONH)));
        mKod->setToolTip(okonh::ui::SearchOkvedTip(m_key, okonh::CutQuery(query)));
        mKod1->clear();
        mKod1->setPlainText(
            okonh::ui::FromCore(okonh::FindByCodes(okonh::CutQuery(query), shOkonh1)));
        ShowHints(query);
    });
}

void TfrmMain::ShowHints(std::string_view query) {
    // The fields' text stays the answer; a hint only says why an empty one is empty, and each
    // search replaces it.
    const bool namesEmpty = mKod->document()->isEmpty();
    const bool listsEmpty = mKod1->document()->isEmpty();
    if (!namesEmpty && !listsEmpty) { // nothing to explain: the query is not looked up again
        SetHint(mKod, QString(), QString());
        SetHint(mKod1, QString(), QString());
        return;
    }
    const okonh::RecordKinds noKinds;
    const auto answers =
        okonh::AnswerPerCode(okonh::CutQuery(query), {shOKONH, shOkonh1, noKinds, noKinds});
    const QString cut = okonh::ui::CutHint(query);
    const auto hint = [&cut](const QString& gap) {
        return gap.isEmpty() || cut.isEmpty() ? gap + cut : gap + QLatin1Char(' ') + cut;
    };
    // A field shows the longest form that fits it whole, naming fewer codes of each kind where
    // a long query needs it.
    const auto show = [&](QPlainTextEdit* field, bool empty, const auto& make) {
        if (!empty) {
            SetHint(field, QString(), QString());
            return;
        }
        const QString whole = hint(make(8));
        QString shown = whole;
        for (const qsizetype most : {4, 2, 1}) {
            if (HintFits(field, shown))
                break;
            shown = hint(make(most));
        }
        SetHint(field, shown, whole);
    };
    show(mKod, namesEmpty,
         [&](qsizetype most) { return okonh::ui::NamesHint(answers, shOKONH.Count(), most); });
    show(mKod1, listsEmpty, [&](qsizetype most) {
        return okonh::ui::EnterprisesHint(answers, shOkonh1.Count(), most);
    });
}

void TfrmMain::Button2Click() {
    close();
}

void TfrmMain::Button4Click() {
    emit InfoRequested();
}

void TfrmMain::Button5Click() {
    emit AboutRequested();
}

void TfrmMain::N1Click() {
    TreeByCodes = true;
    emit TreeRequested();
}

void TfrmMain::N2Click() {
    TreeByCodes = false;
    emit TreeRequested();
}

void TfrmMain::FormShow() {
    txtKod->setFocus();
    const QString first = m_arguments.isEmpty() ? QString() : m_arguments.first();
    if (first.toUpper() != QLatin1String("ZELVORA"))
        emit AboutRequested();
}

void TfrmMain::txtKodKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Button1Click();
}

void TfrmMain::Button3MouseDown() {
    Button3->setDown(true);
    PopupMenu1->popup(Button3->mapToGlobal(QPoint(-1, Button3->height())));
}

void TfrmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring from the task bar is not a first showing.
    if (event->spontaneous() || m_firstShowDone)
        return;
    m_firstShowDone = true;
    okonh::ui::CentreAtFirstShow(this);
    RestoreHistory();
    FormShow();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    SaveHistory();
    emit FormClosed();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Enter on an entry of the open history list chooses it and searches, as Enter in the box
    // does; a click only chooses it.
    if (watched == txtKod->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex chosen = txtKod->view()->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && chosen.isValid() &&
            chosen.flags().testFlag(Qt::ItemIsEnabled)) {
            txtKod->hidePopup();
            txtKod->setCurrentIndex(chosen.row());
            Button1Click();
            return true;
        }
    }
    if (watched == txtKod && event->type() == QEvent::KeyPress) {
        txtKodKeyDown(static_cast<QKeyEvent*>(event));
        return false; // the box still gets the key
    }
    if (watched == Button3 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Button3MouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::RestoreHistory() {
    const auto result = FormStorage1.Restore();
    if (!result.error.isEmpty())
        okonh::ui::ShowError(this, result.error);
    if (!result.replace)
        return;
    QStringList items;
    items.reserve(static_cast<qsizetype>(result.items.size()));
    for (const std::string& item : result.items)
        items.push_back(okonh::ui::FromCore(item));
    const QString typed = txtKod->currentText();
    static_cast<QStringListModel*>(txtKod->model())->setStringList(items);
    // The list changes, not the text in the box.
    txtKod->setCurrentIndex(-1);
    txtKod->setEditText(typed);
}

void TfrmMain::SaveHistory() {
    const QString error = FormStorage1.Save(HistoryItems());
    if (error.isEmpty())
        return;
    if (m_endingSession)
        std::fprintf(stderr, "okonh-gui: %s\n", qPrintable(error));
    else
        okonh::ui::ShowError(this, error);
}

void TfrmMain::EndOfSession() {
    m_endingSession = true;
    close();
}
