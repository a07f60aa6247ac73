// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "tree/TfrmTree.h"

#include "common/Accessibility.h"
#include "common/AnswerHint.h"
#include "common/Application.h"
#include "common/Faults.h"
#include "common/MadeOnPolish.h"
#include "common/MessageBox.h"
#include "common/OkvedTips.h"
#include "common/Palette.h"
#include "common/Pictures.h"
#include "common/TextBridge.h"
#include "common/TreeByCodes.h"
#include "common/WindowPlacement.h"
#include "okonh/BranchTree.h"
#include "okonh/utils.h"
#include "tree/FindBar.h"
#include "tree/TreeFinder.h"
#include "wait/TfrmWait.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <string>

TfrmTree* frmTree = nullptr;

namespace {

QString Label1Text() {
    return QStringLiteral("Двойной щелчок на отрасли покажет вам список предприятий");
}

constexpr int kOuterWidth = 584;
constexpr int kOuterHeight = 469;
constexpr int kPictureSize = 16;

// Items are made off the view, children before parents, so the widget takes the finished
// forest in one insertion instead of one model change per node.
QTreeWidgetItem* MakeItem(const okonh::BranchNode& node, const QIcon& icon) {
    auto* item = new QTreeWidgetItem(QStringList{okonh::ui::FromCore(node.caption)});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (!icon.isNull())
        item->setIcon(0, icon);
    item->setData(0, Qt::UserRole, node.value);
    if (!node.children.empty()) {
        QList<QTreeWidgetItem*> children;
        children.reserve(static_cast<qsizetype>(node.children.size()));
        for (const okonh::BranchNode& child : node.children)
            children.push_back(MakeItem(child, icon));
        item->addChildren(children);
    }
    return item;
}

// The strip and the suspended repainting are undone also when the build throws.
class BuildScope {
public:
    BuildScope(QWidget* view, QWidget* anchor) : m_view(view) {
        ShowWait(QStringLiteral("Идет построение дерева"), anchor);
        m_view->setUpdatesEnabled(false);
    }
    ~BuildScope() {
        m_view->setUpdatesEnabled(true);
        HideWait();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    QWidget* m_view;
};

} // namespace

TfrmTree::TfrmTree(const okonh::ClassifierTable& names, const okonh::ClassifierTable& enterprises,
                   QWidget* anchor, QWidget* parent)
    : QWidget(parent, Qt::Window), m_names(names), m_enterprises(enterprises), m_anchor(anchor) {
    setObjectName(QStringLiteral("frmTree"));
    okonh::ui::SetAccessibleRole(this, QAccessible::Window);
    okonh::ui::UseLightPalette(this);
    setWindowTitle(QStringLiteral("Дерево отраслей"));
    // The outer size is known only once the window has a frame; see showEvent.
    resize(kOuterWidth, kOuterHeight);
    // The window has its name from the start; its controls get theirs when they are made.
    okonh::ui::NameControls(this);
}

void TfrmTree::MakeControls() {
    ImageList1.push_back(okonh::ui::PictureIcon(QStringLiteral("tree-node")));

    tv1 = new QTreeWidget(this);
    tv1->setObjectName(QStringLiteral("tv1"));
    tv1->setColumnCount(1);
    tv1->setHeaderHidden(true);
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv1->setSelectionMode(QAbstractItemView::SingleSelection);
    tv1->setIndentation(19);
    tv1->setIconSize(QSize(kPictureSize, kPictureSize));
    tv1->setUniformRowHeights(true);
    tv1->setMouseTracking(true);
    tv1->viewport()->installEventFilter(this);
    tv1->installEventFilter(this);
    tv1->setAccessibleName(QStringLiteral("Дерево отраслей"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setFixedHeight(22);
    okonh::ui::SetAccessibleRole(Panel1, QAccessible::Pane);
    QFont small = Panel1->font();
    small.setPixelSize(11);
    Panel1->setFont(small);

    Button2 = new QToolButton(Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setText(QStringLiteral("Закрыть"));
    Button2->setAutoRaise(true);
    Button2->setFocusPolicy(Qt::NoFocus);
    Button2->setGeometry(1, 1, 105, 20);
    okonh::ui::SetShortcutDescription(Button2, QStringLiteral("Esc, Ctrl+W"));

    Label1 = new QLabel(Label1Text(), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(navy);
    Label1->move(110, 4);
    Label1->resize(Label1->sizeHint().width(), 13);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tv1);
    layout->addWidget(Panel1);

    // After the hint, on the same panel; hidden until asked for, the find bar leaves the
    // window's layout as it is.
    btnFind = new QToolButton(Panel1);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setIcon(okonh::ui::PictureIcon(QStringLiteral("tree-find")));
    btnFind->setIconSize(QSize(kPictureSize, kPictureSize));
    btnFind->setAutoRaise(true);
    btnFind->setFocusPolicy(Qt::NoFocus);
    btnFind->setToolTip(QStringLiteral("Найти отрасль по словам (Ctrl+F)"));
    btnFind->setGeometry(Label1->geometry().right() + 8, 1, 20, 20);

    m_find = new okonh::ui::TreeFinder(this, tv1, m_names, m_enterprises);
    layout->insertWidget(0, m_find->Bar());
    SetNarrowest();

    connect(tv1, &QTreeWidget::itemDoubleClicked, this, &TfrmTree::tv1DblClick);
    connect(tv1, &QTreeWidget::itemEntered, this, &TfrmTree::SetHotItem);
    // A note on a branch without a list is about that branch: another one chosen, it goes.
    connect(tv1, &QTreeWidget::currentItemChanged, this, [this] {
        if (Label1->text() != Label1Text())
            SetStatus(Label1Text());
    });
    connect(Button2, &QToolButton::clicked, this, &TfrmTree::Button1Click);
    connect(btnFind, &QToolButton::clicked, this, &TfrmTree::btnFindClick);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
            &TfrmTree::btnFindClick);
    // Whatever has the focus, the find bar's box included.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated, this,
            &TfrmTree::Button1Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, [this] {
        if (m_find->IsOpen())
            m_find->Step(1);
        else
            btnFindClick();
    });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
            [this] { m_find->Step(-1); });
    okonh::ui::NameControls(this);
}

bool TfrmTree::event(QEvent* event) {
    if (okonh::ui::MakeControlsOnPolish(event, m_made, [this] { MakeControls(); }))
        return true;
    return QWidget::event(event);
}

TfrmTree::~TfrmTree() = default;

// However narrow the user makes the window, the bottom panel shows its texts whole, the longest
// status line among them, with the magnifier after them, and the find bar shows its own.
void TfrmTree::SetNarrowest() {
    QLabel probe;
    probe.setFont(Label1->font());
    int status = 0;
    for (const QString& text : {Label1Text(), okonh::ui::NoListStatus("99999", 99999),
                                okonh::ui::NoListStatus("90000", 0)}) {
        probe.setText(text);
        status = std::max(status, probe.sizeHint().width());
    }
    const int panel = Label1->x() + status + 7 + btnFind->width() + 2 * Panel1->frameWidth();
    setMinimumSize(std::max(panel, m_find->Bar()->minimumSizeHint().width()),
                   m_find->Bar()->sizeHint().height() + 5 * (kPictureSize + 4) + Panel1->height());
}

void TfrmTree::SetStatus(const QString& text) {
    Label1->setText(text);
    Label1->resize(Label1->sizeHint().width(), 13);
    // The magnifier stays just after the text, whatever its length.
    btnFind->move(Label1->geometry().right() + 8, 1);
}

void TfrmTree::FormShow() {
    SetStatus(Label1Text());
    // A build that fails leaves the tree empty; the window still opens.
    okonh::ui::ReportFaults(this, [this] { FillTree(); });
}

void TfrmTree::FillTree() {
    const BuildScope scope(tv1, m_anchor);
    m_hotItem = nullptr;
    // A new tree: the finding starts afresh with it. The word index depends on the tables
    // alone and is kept until they are replaced.
    m_find->TreeAboutToChange();
    tv1->clear();
    const bool byCodes = TreeByCodes;
    const okonh::BranchTree tree = okonh::BranchTree::Build(
        m_names, byCodes ? okonh::TreeView::ByCodes : okonh::TreeView::ByNames);
    const QIcon icon = ImageList1.isEmpty() ? QIcon() : ImageList1.front();
    QList<QTreeWidgetItem*> top;
    top.reserve(static_cast<qsizetype>(tree.Roots().size()));
    for (const okonh::BranchNode& node : tree.Roots())
        top.push_back(MakeItem(node, icon));
    m_find->TreeMade(top, byCodes);
    tv1->addTopLevelItems(top);
}

void TfrmTree::btnFindClick() {
    if (m_find != nullptr)
        m_find->Open();
}

void TfrmTree::TablesChanged() {
    // Before the first opening there is no finder yet, and nothing it could have kept.
    if (m_find != nullptr)
        m_find->TablesChanged();
    if (isVisible())
        FillTree();
}

void TfrmTree::tv1DblClick() {
    const QList<QTreeWidgetItem*> selected = tv1->selectedItems();
    if (selected.isEmpty())
        return;
    const int value = selected.front()->data(0, Qt::UserRole).toInt();
    std::string answer;
    if (!okonh::ui::ReportFaults(
            this, [&] { answer = okonh::FindByCodes(std::to_string(value), m_enterprises); }))
        return;
    if (answer.empty()) {
        // Said in the status line rather than in a box: nothing to read, nothing to close.
        std::string code = std::to_string(value);
        code.resize(5, '0');
        SetStatus(okonh::ui::NoListStatus(code, m_enterprises.Count()));
        return;
    }
    SetStatus(Label1Text());
    okonh::ui::ShowMessage(this, okonh::ui::ApplicationTitle(), okonh::ui::FromCore(answer));
}

void TfrmTree::Button1Click() {
    hide();
}

void TfrmTree::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring from the task bar is not an opening.
    if (event->spontaneous())
        return;
    if (!m_placed) {
        m_placed = true;
        okonh::ui::PlaceAtFirstShow(this, QSize(kOuterWidth, kOuterHeight));
    }
    FormShow();
}

bool TfrmTree::eventFilter(QObject* watched, QEvent* event) {
    // From the keyboard, Enter on a node does what a double click does, and Escape closes.
    if (watched == tv1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tv1DblClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // With the find bar open, the first Escape brings the whole tree back.
            if (m_find->IsOpen())
                m_find->Close();
            else
                Button1Click();
            return true;
        }
    }
    if (watched == tv1->viewport()) {
        if (event->type() == QEvent::Leave)
            SetHotItem(nullptr);
        else if (event->type() == QEvent::ToolTip)
            return ShowCutCaption(event);
    }
    return QWidget::eventFilter(watched, event);
}

// Hot tracking: the node under the pointer reads like a link.
void TfrmTree::SetHotItem(QTreeWidgetItem* item) {
    if (item == m_hotItem)
        return;
    if (m_hotItem != nullptr) {
        m_hotItem->setData(0, Qt::FontRole, QVariant());
        m_hotItem->setData(0, Qt::ForegroundRole, QVariant());
    }
    m_hotItem = item;
    if (m_hotItem != nullptr) {
        QFont font = tv1->font();
        font.setUnderline(true);
        m_hotItem->setFont(0, font);
        m_hotItem->setForeground(0, tv1->palette().color(QPalette::Link));
    }
}

// A caption cut at the window's edge is shown whole in a tooltip, and a branch the imported
// key leads to OKVED shows those codes; a caption that fits, with no key, needs none.
bool TfrmTree::ShowCutCaption(QEvent* event) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = tv1->indexAt(help->pos());
    if (index.isValid()) {
        const QRect shown = tv1->visualRect(index);
        QString tip;
        if (tv1->sizeHintForIndex(index).width() > shown.width())
            tip = index.data(Qt::DisplayRole).toString();
        // The node's value is its code without the zeros at its right.
        std::string code = std::to_string(index.data(Qt::UserRole).toInt());
        if (code.size() <= 5)
            code.append(5 - code.size(), '0');
        const QString okved = okonh::ui::BranchOkvedTip(m_key, code);
        if (!okved.isEmpty())
            tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + okved;
        if (!tip.isEmpty()) {
            // Shown by hand, so the program's display time is passed on by hand as well.
            QToolTip::showText(help->globalPos(), tip, tv1->viewport(), shown,
                               tv1->viewport()->toolTipDuration());
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}
