// User notes: placing them with the mouse, the note menu, the note windows'
// texts, docking, minimising and pictures, and their span marks.
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/LaUserComment.h"
#include "la/waveform/LaUserComment_Pic.h"
#include "la/waveform/LaUserComment_Text.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The page window the notes float over; it records the keys that reach it.
class PageWindow : public QWidget {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// Whether the colour is at p or next to it (a 2-pixel pen).
bool ColourNear(const QImage& img, QPoint p, const QColor& colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (QColor(img.pixel(p + QPoint(dx, dy))) == colour) return true;
  return false;
}

class NotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page.setAccessibleName("VirtualSubWindow");
    page.resize(1200, 800);
    area = new WaveformArea(1, 16, 4, &page);
    area->SetPageLink(&link);
    area->setGeometry(0, 0, 1000, 600);
    page.show();
    area->RecalcLayout(true);
    for (int k = 0; k < 4; ++k) area->onAddDefaultLabel(false);
    area->ReallocateWfmList(false);
    WfmDataStore* s = area->DataStore();
    s->SetSampleBits(16);
    uchar v[2] = {0, 0};
    for (quint64 t = 0; t <= 100000000; t += 1000000) {
      s->AppendSample(t, v, 2);
      v[0] ^= 1;
    }
    area->onStopCaptureEx(false);
    area->SetDisplayRange(0, 10000000);
  }

  QAction* MenuEntry(const QString& text) {
    for (QAction* a : area->NoteMenu()->actions())
      if (a->text() == text) return a;
    return nullptr;
  }
  // Arms placement from the note menu and drags the span.
  void DragNote(int kind, QPoint from, QPoint to) {
    MenuEntry(kind == 0 ? "Add Text Note" : "Add Picture")->trigger();
    ASSERT_EQ(area->NoteAddState(), 1);
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
  }
  QPoint Plot(int dx, int dy) const { return area->Layout().waveform.topLeft() + QPoint(dx, dy); }
  LaUserComment* Widget(int i) const { return area->Note(i)->widget; }
  const COMMENT_INFO& Record(int i) const { return area->Note(i)->record; }
  QString Title(int i) const { return QString::fromUtf8(Record(i).title); }
  // A note as a page file gives it.
  int FileNote(int kind, int dock, const QByteArray& payload) {
    COMMENT_INFO r{};
    r.size = 136;
    r.dockState = dock;
    r.spanStart = 2000000;
    r.spanEnd = 4000000;
    r.spanTop = 40;
    r.spanHeight = 30;
    r.anchorTime = 1000000;
    r.x = 300;
    r.y = 300;
    r.width = 250;
    r.height = 200;
    r.kind = kind;
    r.visible = 100;
    std::strcpy(r.title, "From file");
    return area->AddNote(r, payload);
  }

  FakePageLink link;
  PageWindow page;
  WaveformArea* area = nullptr;
};

TEST_F(NotesTest, PlacingNotesFillsTheirRecords) {
  DragNote(0, Plot(100, 30), Plot(300, 90));
  DragNote(1, Plot(300, 90), Plot(100, 30));  // right to left, bottom to top
  ASSERT_EQ(area->NoteCount(), 2);
  const double pxTime = double(area->DisplayWidth()) / area->Layout().waveform.width();
  const COMMENT_INFO& a = Record(0);
  const COMMENT_INFO& b = Record(1);
  EXPECT_EQ(a.spanStart, qint64(pxTime * 100));
  EXPECT_EQ(a.spanEnd, qint64(pxTime * 300));
  EXPECT_EQ(a.spanTop, area->Layout().waveform.top() + 30);
  EXPECT_EQ(a.spanHeight, 60);
  for (auto f : {&COMMENT_INFO::spanStart, &COMMENT_INFO::spanEnd, &COMMENT_INFO::anchorTime})
    EXPECT_EQ(a.*f, b.*f);
  for (auto f : {&COMMENT_INFO::spanTop, &COMMENT_INFO::spanHeight, &COMMENT_INFO::x, &COMMENT_INFO::y,
                 &COMMENT_INFO::width, &COMMENT_INFO::height, &COMMENT_INFO::visible})
    EXPECT_EQ(a.*f, b.*f);
  EXPECT_EQ(a.kind, 0);
  EXPECT_EQ(b.kind, 1);
  EXPECT_EQ(Title(0), "Note 1");
  EXPECT_EQ(Title(1), "Picture 2");
  EXPECT_EQ(a.colour, 0);
  EXPECT_EQ(b.colour, 1);
  EXPECT_EQ(area->Note(0)->payload.size(), 1024);
  EXPECT_EQ(area->Note(1)->payload.size(), 0);
  EXPECT_TRUE(Widget(0)->isVisible());
  EXPECT_EQ(Widget(0)->parentWidget(), &page);
  EXPECT_EQ(Widget(0)->geometry(), QRect(a.x, a.y, 250, 200));
  // The menu lists each note by name.
  QStringList menus;
  for (QAction* act : area->NoteMenu()->actions())
    if (act->menu()) menus << act->text();
  EXPECT_EQ(menus, QStringList({"Note 1", "Picture 2"}));
}

TEST_F(NotesTest, TheEleventhNoteIsRefusedAndASecondClickDisarms) {
  MenuEntry("Add Text Note")->trigger();
  MenuEntry("Add Text Note")->trigger();
  EXPECT_EQ(area->NoteAddState(), 0);
  for (int i = 0; i < 10; ++i) DragNote(0, Plot(10 + 20 * i, 20), Plot(20 + 20 * i, 40));
  ASSERT_EQ(area->NoteCount(), 10);
  EXPECT_FALSE(MenuEntry("Add Text Note")->isEnabled());
  EXPECT_FALSE(MenuEntry("Add Picture")->isEnabled());
  area->onCommentAdd();
  QTest::mousePress(area, Qt::LeftButton, {}, Plot(50, 50));
  QTest::mouseRelease(area, Qt::LeftButton, {}, Plot(80, 80));
  EXPECT_EQ(area->NoteCount(), 10);
  EXPECT_EQ(Record(9).colour, 9);
}

TEST_F(NotesTest, DeletingANoteMovesTheLastIntoItsSlot) {
  for (int i = 0; i < 4; ++i) DragNote(0, Plot(10 + 50 * i, 20), Plot(40 + 50 * i, 40));
  LaUserComment* third = Widget(3);
  Widget(1)->findChild<QToolButton*>("bnDelete")->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->NoteCount() == 3; }, 5000));
  EXPECT_EQ(Title(0), "Note 1");
  EXPECT_EQ(Title(1), "Note 4");
  EXPECT_EQ(Title(2), "Note 3");
  EXPECT_EQ(Widget(1), third);
  // A window of no note changes nothing; "Remove all notes" empties the list.
  QWidget stranger;
  area->onDelUserComment(&stranger);
  EXPECT_EQ(area->NoteCount(), 3);
  MenuEntry("Remove all notes")->trigger();
  EXPECT_EQ(area->NoteCount(), 0);
}

TEST_F(NotesTest, TitlesAndDescriptionsAreCutToTheirFields) {
  DragNote(0, Plot(100, 30), Plot(300, 90));
  auto* title = Widget(0)->findChild<QLineEdit*>("edTitle");
  auto* text = Widget(0)->findChild<QPlainTextEdit*>("edDescription");
  QSignalSpy changed(Widget(0), &LaUserComment::sig_DataChanged);
  struct Case {
    QString typed;
    QByteArray stored;
  };
  const Case cases[] = {
      {QString(40, 'x'), QByteArray(31, 'x')},
      {QString(31, 'y'), QByteArray(31, 'y')},
      // Two bytes a character: the sixteenth does not fit in 31 bytes.
      {QString(20, QChar(0xE9)), QString(15, QChar(0xE9)).toUtf8()},
  };
  for (const Case& c : cases) {
    title->setText(c.typed);
    const int before = changed.count();
    QTest::keyClick(title, Qt::Key_Return);
    // Return commits at once and goes no further than the note.
    EXPECT_GT(changed.count(), before);
    EXPECT_EQ(QByteArray(Record(0).title), c.stored);
  }
  EXPECT_TRUE(page.keys.empty());
  EXPECT_EQ(title->maxLength(), 32);

  text->setPlainText(QString(2000, 'd'));
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->Note(0)->payload.startsWith("ddd"); }, 5000));
  const QByteArray& buffer = area->Note(0)->payload;
  EXPECT_EQ(buffer.size(), 1024);
  EXPECT_EQ(qstrnlen(buffer.constData(), 1024), 1023u);
}

TEST_F(NotesTest, APauseAfterTypingCommitsOnce) {
  DragNote(1, Plot(100, 30), Plot(300, 90));
  auto* title = Widget(0)->findChild<QLineEdit*>("edTitle");
  QSignalSpy changed(Widget(0), &LaUserComment::sig_DataChanged);
  title->setFocus();
  QTest::keyClicks(title, "Scope");
  EXPECT_EQ(changed.count(), 0);
  ASSERT_TRUE(changed.wait(5000));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_STREQ(Record(0).title, "Picture 1Scope");
}

TEST_F(NotesTest, AShortTextBufferFromAFileGrowsBeforeTheFirstEdit) {
  FileNote(0, 0, QByteArray("short"));
  area->RebuildUserComments();
  ASSERT_NE(Widget(0), nullptr);
  EXPECT_EQ(area->Note(0)->payload.size(), 1024);
  EXPECT_EQ(Record(0).dataLength, 1024);
  auto* text = Widget(0)->findChild<QPlainTextEdit*>("edDescription");
  EXPECT_EQ(text->toPlainText(), "short");
  text->setPlainText(QString(1500, 'z'));
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->Note(0)->payload.startsWith("zzz"); }, 5000));
  EXPECT_EQ(area->Note(0)->payload.size(), 1024);
  EXPECT_EQ(Title(0), "From file");
}

TEST_F(NotesTest, DockedNotesFollowTheViewAndFreeOnesTakeANewAnchor) {
  FileNote(0, 1, QByteArray());
  FileNote(0, 0, QByteArray());
  FileNote(0, 2, QByteArray());
  area->RebuildUserComments();
  const COMMENT_INFO& docked = Record(0);
  const COMMENT_INFO& free = Record(1);
  const COMMENT_INFO& odd = Record(2);
  area->SetDisplayRange(500000, 10000000);
  EXPECT_EQ(docked.anchorTime, 1000000);
  EXPECT_EQ(Widget(0)->x(), area->mapTo(&page, QPoint(area->TimeToX(1000000), 0)).x());
  EXPECT_EQ(docked.x, Widget(0)->x());
  EXPECT_EQ(Widget(1)->pos(), QPoint(300, 300));
  EXPECT_EQ(free.anchorTime, qint64(area->XToTime(area->mapFrom(&page, QPoint(300, 300)).x())));
  EXPECT_EQ(Widget(2)->pos(), QPoint(300, 300));
  EXPECT_EQ(odd.anchorTime, 1000000);

  // A drag re-anchors a docked note; the next scroll keeps it there.
  const int before = Widget(0)->x();
  QTest::mousePress(Widget(0), Qt::LeftButton, {}, QPoint(5, 5));
  QMouseEvent move(QEvent::MouseMove, QPoint(45, 5), Widget(0)->mapToGlobal(QPoint(45, 5)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Widget(0), &move);
  QTest::mouseRelease(Widget(0), Qt::LeftButton, {}, QPoint(45, 5));
  EXPECT_EQ(Widget(0)->x(), before + 40);
  const qint64 anchor = docked.anchorTime;
  EXPECT_EQ(anchor, qint64(area->XToTime(area->mapFrom(&page, Widget(0)->pos()).x())));
  area->SetDisplayRange(500000, 10000000);
  EXPECT_EQ(docked.anchorTime, anchor);

  // Dock state 2: one click frees the note.
  Widget(2)->findChild<QToolButton*>("bnDock")->click();
  EXPECT_EQ(odd.dockState, 0);
  Widget(1)->findChild<QToolButton*>("bnDock")->click();
  EXPECT_EQ(free.dockState, 1);
}

TEST_F(NotesTest, AMinimisedNoteKeepsItsFrameAndLosesItsArrow) {
  DragNote(0, Plot(100, 30), Plot(300, 90));
  LaUserComment* note = Widget(0);
  COMMENT_INFO& r = const_cast<COMMENT_INFO&>(Record(0));
  r.colour = 2;  // red
  const QRect wf = area->Layout().waveform;
  auto render = [&] {
    QImage img(area->size(), QImage::Format_ARGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    note->DrawNoteMark(&p, &r, quint64(area->DisplayStart()),
                       quint64(area->DisplayStart() + area->DisplayWidth()), 0, &wf, area);
    return img;
  };
  const QColor red = LaUserComment::NoteColour(2);
  const QPoint frameTop = Plot(200, 30);
  // The arrow leaves the middle of the span towards the note.
  const QPoint anchor((Plot(100, 0).x() + Plot(300, 0).x()) / 2, Plot(0, 60).y());
  const QPoint centre = area->mapFrom(&page, note->geometry().center());
  const QPoint onArrow = anchor + (centre - anchor) / 2;
  QImage shown = render();
  EXPECT_TRUE(ColourNear(shown, frameTop, red));
  EXPECT_TRUE(ColourNear(shown, onArrow, red));
  note->findChild<QToolButton*>("bnMinimize")->click();
  EXPECT_FALSE(note->isVisible());
  EXPECT_EQ(r.visible, 0);
  QImage hidden = render();
  EXPECT_TRUE(ColourNear(hidden, frameTop, red));
  EXPECT_FALSE(ColourNear(hidden, onArrow, red));
  // "Show" in the note's menu brings it back.
  for (QAction* a : area->NoteMenu()->actions()) {
    if (!a->menu()) continue;
    for (QAction* s : a->menu()->actions())
      if (s->text() == "Show") s->trigger();
  }
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(r.visible, 100);
}

TEST_F(NotesTest, ColourEntriesAndGoingToTheMark) {
  DragNote(0, Plot(100, 30), Plot(300, 90));
  DragNote(0, Plot(400, 30), Plot(500, 90));
  QMenu* colours = nullptr;
  for (QAction* a : area->NoteMenu()->actions()) {
    if (a->text() != "Note 2") continue;
    for (QAction* s : a->menu()->actions())
      if (s->menu()) colours = s->menu();
  }
  ASSERT_NE(colours, nullptr);
  ASSERT_EQ(colours->actions().size(), 16);
  QAction* entry = colours->actions().at(13);
  EXPECT_EQ(entry->data().toInt(), 1 + 13 * 65536);
  colours->triggered(entry);
  EXPECT_EQ(Record(1).colour, 13);
  EXPECT_EQ(Record(0).colour, 0);

  area->SetDisplayRange(50000000, 10000000);
  for (QAction* a : area->NoteMenu()->actions()) {
    if (a->text() != "Note 2") continue;
    for (QAction* s : a->menu()->actions())
      if (s->text() == "Move to mark area") s->trigger();
  }
  const qint64 middle = (Record(1).spanStart + Record(1).spanEnd) / 2;
  EXPECT_LE(area->DisplayStart(), middle);
  EXPECT_GE(area->DisplayStart() + area->DisplayWidth(), middle);
}

TEST_F(NotesTest, APictureNoteShowsThePlaceholderOrItsPicture) {
  DragNote(1, Plot(100, 30), Plot(300, 90));
  auto* note = static_cast<LaUserComment_Pic*>(Widget(0));
  note->resize(300, 300);
  EXPECT_TRUE(note->IsPlaceholder());
  const QRect inner = note->PictureRect();
  const QImage placeholder(":/icon/res/UserPic_None.png");
  ASSERT_FALSE(placeholder.isNull());
  QImage shown = note->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(inner.topLeft() + QPoint(1, 1))), QColor(Qt::white));
  const QPoint centre((inner.left() + inner.right()) / 2, (inner.top() + inner.bottom()) / 2);
  QRect at(QPoint(0, 0), placeholder.size());
  at.moveCenter(centre);
  // Unscaled: the placeholder's own pixels, at its own size.
  for (QPoint p : {QPoint(0, 0), QPoint(46, 14), QPoint(20, 44)})
    EXPECT_EQ(shown.pixel(at.topLeft() + p), placeholder.pixel(p)) << p.x() << "," << p.y();

  QTemporaryDir dir;
  EXPECT_FALSE(note->LoadPictureFile(dir.filePath("missing.png")));
  QFile junk(dir.filePath("junk.png"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  junk.close();
  EXPECT_FALSE(note->LoadPictureFile(junk.fileName()));
  EXPECT_TRUE(note->IsPlaceholder());
  EXPECT_EQ(area->Note(0)->payload.size(), 0);

  QImage blue(8, 8, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(dir.filePath("blue.png")));
  QSignalSpy changed(note, &LaUserComment::sig_DataChanged);
  EXPECT_TRUE(note->LoadPictureFile(dir.filePath("blue.png")));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(note->IsPlaceholder());
  EXPECT_TRUE(area->Note(0)->payload.startsWith("\x89PNG"));
  EXPECT_EQ(Record(0).dataLength, area->Note(0)->payload.size());
  shown = note->grab().toImage();
  // Scaled over the whole inner area.
  EXPECT_EQ(QColor(shown.pixel(inner.topLeft() + QPoint(1, 1))), QColor(Qt::blue));
  EXPECT_EQ(QColor(shown.pixel(inner.bottomRight() - QPoint(1, 1))), QColor(Qt::blue));
}

}  // namespace
