// Message boxes as the screens show them: a question and a notice of a few lines, each
// fitted to its wrapped text.
#include "Gallery.h"
#include "app/ui/MessageBox.h"
#include "combination/VerifiedSetSaver.h"

ORVEK_GALLERY_SCREEN(message_boxes) {
    ctx.ShootModal("message_question", [] {
        CMessageBox box(kAskViewSaved, MessageBoxQuestion);
        box.DoModal();
    });
    ctx.ShootModal("message_notice", [] {
        CMessageBox box(u"검증된 번호를 조합하지 못했습니다. 다시 한 번 번호검증을 실행해 주십시오.", MessageBoxNotice);
        box.DoModal();
    });
}
