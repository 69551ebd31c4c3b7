#include "game/tables/LanguageTable.h"

namespace game {

namespace {

// Built on first use rather than at static initialisation.
std::map<double, Class_LanguageTable> Build() {
    // Columns: id, CN, TW, EN, VN, RU, ES, KR, ID, DE, TH, JP, FR.
    const Class_LanguageTable rows[] = {
    {1, "移除广告", "移除廣告", "Remove ads", "Xóa quảng cáo", "Убрать рекламу", "Quitar anuncios", "광고 제거",
     "Hapus Iklan", "Werbung entfernen", "ลบโฆษณา", "広告を削除", "Supprimer les pubs"},
    {2, "超级优惠", "超級優惠", "Super discount", "Siêu giảm giá", "Суперскидка", "Súper descuento", "초특가 할인",
     "Diskon Super", "Superrabatt", "ส่วนลดสุดพิเศษ", "スーパー割引", "Super promo"},
    {3, "最佳选择", "最佳選擇", "The best choice", "Lựa chọn tốt nhất", "Лучший выбор", "La mejor opción",
     "최고의 선택", "Pilihan terbaik", "Die beste Wahl", "ตัวเลือกที่ดีที่สุด", "ベストチョイス", "Le meilleur choix"},
    {4, "夸克奎斯特", "夸克奎斯特", "QuirkQuest", "QuirkQuest", "КвиркКвест", "QuirkQuest", "쿼크퀘스트", "QuirkQuest",
     "QuirkQuest", "เควิร์กเควสต์", "クワーククエスト", "QuirkQuest"},
    {5, "开始游戏", "開始遊戲", "Start Playing", "Bắt đầu chơi", "Начать игру", "Empezar a jugar", "게임 시작",
     "Mulai Bermain", "Jetzt spielen", "เริ่มเล่น", "ゲームスタート", "Commencer à jouer"},
    {6, "设置", "設定", "SETTINGS", "CÀI ĐẶT", "НАСТРОЙКИ", "AJUSTES", "설정", "PENGATURAN", "EINSTELLUNGEN",
     "การตั้งค่า", "設定", "PARAMÈTRES"},
    {7, "关卡", "關卡", "Level", "Cấp độ", "Уровень", "Nivel", "레벨", "Level", "Level", "ด่าน", "レベル", "Niveau"},
    {8, "你失败了", "你失敗了", "Fail", "Thất bại", "Поражение", "Has fallado", "실패", "Gagal", "Verloren",
     "ล้มเหลว", "失敗", "Échec"},
    {9, "恭喜通关", "恭喜通關", "Congratulations!", "Chúc mừng!", "Поздравляем!", "¡Felicidades!", "축하합니다!",
     "Selamat!", "Glückwunsch!", "ยินดีด้วย!", "おめでとう！", "Toutes nos félicitations!"},
    {10, "返回", "返回", "return", "Quay lại", "Назад", "Volver", "돌아가기", "Kembali", "Zurück", "กลับ", "戻る",
     "Retour"},
    {11, "重试", "重試", "retry", "Thử lại", "Повторить", "Reintentar", "다시 시도", "Coba lagi", "Nochmal",
     "ลองอีกครั้ง", "リトライ", "Réessayer"},
    {12, "下一关", "下一關", "Next Level", "Cấp độ tiếp theo", "Следующий уровень", "Siguiente nivel", "다음 레벨",
     "Level Berikutnya", "Nächstes Level", "ด่านต่อไป", "次のレベル", "Niveau suivant"},
    {13, "跳过", "跳過", "Skip", "Bỏ qua", "Пропустить", "Saltar", "건너뛰기", "Lewati", "Überspringen", "ข้าม",
     "スキップ", "Passer"},
    {14, "跳过关卡需要2个提示，是否跳过？", "跳過關卡需要2個提示，是否跳過？",
     "It will cost 2 token to skip the level. Do you want to continue?",
     "Bỏ qua màn chơi sẽ tốn 2 gợi ý. Bạn có muốn tiếp tục không?", "Пропуск уровня стоит 2 подсказки. Продолжить?",
     "Saltar el nivel cuesta 2 pistas. ¿Quieres continuar?", "레벨을 건너뛰려면 힌트 2개가 필요합니다. 계속하시겠습니까?",
     "Melewati level membutuhkan 2 petunjuk. Apakah kamu ingin melanjutkan?",
     "Das Überspringen des Levels kostet 2 Hinweise. Möchtest du fortfahren?",
     "การข้ามด่านต้องใช้คำใบ้ 2 ครั้ง ต้องการดำเนินการต่อหรือไม่?", "レベルをスキップするにはヒントが2個必要です。続けますか？",
     "Passer le niveau coûte 2 indices. Voulez-vous continuer ?"},
    {15, "商店", "商店", "SHOP", "CỬA HÀNG", "МАГАЗИН", "TIENDA", "상점", "TOKO", "SHOP", "ร้านค้า", "ショップ",
     "BOUTIQUE"},
    {16, "购买成功", "購買成功", "Successful purchase", "Mua thành công", "Покупка совершена", "Compra realizada",
     "구매 성공", "Pembelian berhasil", "Kauf erfolgreich", "ซื้อสำเร็จ", "購入完了", "Achat réussi"},
    {17, "没有广告", "沒有廣告", "No advertising", "Không có quảng cáo", "Нет рекламы", "No hay anuncios",
     "광고가 없습니다", "Tidak ada iklan", "Keine Werbung verfügbar", "ไม่มีโฆษณา", "広告がありません",
     "Aucune pub disponible"},
    {18, "提示", "提示", "Hints", "Gợi ý", "Подсказки", "Pistas", "힌트", "Petunjuk", "Hinweise", "คำใบ้", "ヒント",
     "Indices"},
    {19, "网络链接异常，请链接网络！", "網路連線異常，請連接網路！",
     "The network link is abnormal. Please link to the network!", "Kết nối mạng bất thường. Vui lòng kết nối mạng!",
     "Проблема с подключением к сети. Пожалуйста, подключитесь к сети!",
     "Hay un problema con la conexión de red. ¡Conéctate a la red!",
     "네트워크 연결이 원활하지 않습니다. 네트워크에 연결해 주세요!", "Koneksi jaringan bermasalah. Silakan sambungkan ke jaringan!",
     "Die Netzwerkverbindung ist gestört. Bitte verbinde dich mit dem Netzwerk!",
     "การเชื่อมต่อเครือข่ายผิดปกติ กรุณาเชื่อมต่อเครือข่าย!", "ネットワーク接続に異常があります。ネットワークに接続してください！",
     "La connexion réseau est anormale. Veuillez vous connecter au réseau !"},
    {20, "重试", "重試", "retry", "Thử lại", "Повторить", "Reintentar", "다시 시도", "Coba lagi", "Nochmal",
     "ลองอีกครั้ง", "リトライ", "Réessayer"},
    // Rows 21 to 32: each language's own name, the same in every column but for a few cells.
    {21, "简体中文", "簡體中文", "简体中文", "简体中文", "简体中文", "简体中文", "简体中文", "简体中文", "简体中文", "简体中文",
     "简体中文", "简体 中文"},
    {22, "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文",
     "繁體中文", "繁體 中文"},
    {23, "English", "English", "English", "English", "English", "English", "English", "English", "English",
     "English", "English", "English"},
    {24, "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어"},
    {25, "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt",
     "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt"},
    {26, "русский", "русский", "русский", "русский", "Русский", "русский", "русский", "русский", "русский",
     "русский", "русский", "русский"},
    {27, "Español", "Español", "Español", "Español", "Español", "Español", "Español", "Español", "Español",
     "Español", "Español", "Espagnol"},
    {28, "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian",
     "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian",
     "Bahasa Indonesian", "bahasa indonésien"},
    {29, "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche",
     "Deutsche", "Deutsche", "Deutsche", "Deutsche"},
    {30, "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย"},
    {31, "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語", "日本語"},
    {32, "Français", "Français", "Français", "Français", "Français", "Français", "Français", "Français",
     "Français", "Français", "Français", "Français"},
    {33, "评论", "評論", "comment", "Bình luận", "Отзыв", "Comentario", "의견", "Komentar", "Kommentar",
     "ความคิดเห็น", "コメント", "Commentaire"},
    {34, "提交", "提交", "Submit", "Gửi", "Отправить", "Enviar", "제출", "Kirim", "Senden", "ส่ง", "送信",
     "Envoyer"},
    {35, "你愿意怎样评价这款游戏", "你願意怎樣評價這款遊戲", "How would you rate this game",
     "Bạn đánh giá trò chơi này thế nào", "Как бы вы оценили эту игру", "¿Cómo calificarías este juego?",
     "이 게임을 어떻게 평가하시겠어요", "Bagaimana penilaianmu tentang game ini", "Wie würdest du dieses Spiel bewerten",
     "คุณให้คะแนนเกมนี้เท่าไร", "このゲームをどう評価しますか", "Comment évalueriez-vous ce jeu"},
    {36, "双指可缩放图片", "雙指可縮放圖片", "Two finger scalable picture", "Dùng hai ngón tay để phóng to thu nhỏ hình",
     "Масштабируйте картинку двумя пальцами", "Usa dos dedos para hacer zoom en la imagen",
     "두 손가락으로 그림을 확대하거나 축소할 수 있어요", "Gunakan dua jari untuk memperbesar gambar",
     "Mit zwei Fingern kannst du das Bild zoomen", "ใช้สองนิ้วเพื่อซูมภาพ", "2本指で画像を拡大・縮小できます",
     "Zoomez sur l'image avec deux doigts"},
    {37, "在图中找到此物品", "在圖中找到此物品", "Find this item in the picture", "Tìm vật này trong hình",
     "Найдите этот предмет на картинке", "Encuentra este objeto en la imagen", "그림에서 이 물건을 찾으세요",
     "Temukan benda ini di gambar", "Finde diesen Gegenstand im Bild", "ค้นหาสิ่งของนี้ในภาพ", "絵の中からこのアイテムを探そう",
     "Trouvez cet objet dans l'image"},
    {38, "恢复购买", "恢復購買", "restore", "Khôi phục", "Восстановить", "Restaurar", "복원", "Pulihkan",
     "Wiederherstellen", "กู้คืน", "復元", "Restaurer"},
    {39, "恢复成功", "恢復成功", "restore successful", "Khôi phục thành công", "Покупки восстановлены",
     "Restauración completada", "복원 성공", "Berhasil dipulihkan", "Wiederherstellung erfolgreich", "กู้คืนสำเร็จ",
     "復元に成功しました", "Restauration réussie"},
    {40, "没有购买", "沒有購買", "No purchase", "Không có giao dịch mua", "Нет покупок", "No hay compras",
     "구매 내역 없음", "Tidak ada pembelian", "Keine Käufe", "ไม่มีการซื้อ", "購入履歴がありません", "Aucun achat"},
};
    std::map<double, Class_LanguageTable> m;
    for (const Class_LanguageTable& row : rows) m.emplace(row.LanguageID, row);
    return m;
}

}  // namespace

const std::map<double, Class_LanguageTable>& LanguageTable::list() {
    static const std::map<double, Class_LanguageTable> table = Build();
    return table;
}

}  // namespace game
