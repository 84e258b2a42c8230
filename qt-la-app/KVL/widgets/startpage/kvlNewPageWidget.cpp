#include "widgets/startpage/kvlNewPageWidget.h"

#include "ui_kvlNewPageWidget.h"
#include "widgets/WidgetResources.h"

kvlNewPageWidget::kvlNewPageWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::kvlNewPageWidget>()) {
  InitWidgetResources();
  ui->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  connect(ui->bnAddLA, &QToolButton::clicked, this, [this](bool) { emit sig_AddLAClicked(); });
  connect(ui->bnAddPA, &QToolButton::clicked, this, [this](bool) { emit sig_AddPAClicked(); });
  ui->bnAddPX->hide();
  adjustSize();
  updateGeometry();
}

kvlNewPageWidget::~kvlNewPageWidget() = default;

void kvlNewPageWidget::SetButtonsEnabled(bool enabled) {
  ui->bnAddLA->setEnabled(enabled);
  ui->bnAddPA->setEnabled(enabled);
}
