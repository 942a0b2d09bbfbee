#include "lang/LangText.h"

#include <QtGlobal>
#include <array>

namespace kestrove {
namespace {

struct RowTexts {
  const char16_t* english;
  const char16_t* greek;
};

// Every text of the interface that follows the language. An "&" marks the access key of a
// caption (a menu, its items, and the labels and buttons of the dialogs), in both languages alike;
// a Greek one lies on a letter without an accent, which a key types as it is. Window titles and
// messages carry none.
constexpr RowTexts kRows[kLangRowCount] = {
    /*  0 */ {u"Untitled",
             u"Ανώνυμο"},
    /*  1 */ {u"&File",
             u"&Αρχείο"},
    /*  2 */ {u"&New",
             u"&Δημιουργία"},
    /*  3 */ {u"&Open...",
             u"Ά&νοιγμα..."},
    /*  4 */ {u"&Save",
             u"&Αποθήκευση"},
    /*  5 */ {u"Save &As...",
             u"Αποθήκευση &ως..."},
    /*  6 */ {u"E&xit",
             u"Έ&ξοδος"},
    /*  7 */ {u"&Edit",
             u"&Επεξεργασία"},
    /*  8 */ {u"&Password...",
             u"Κ&ωδικός..."},
    /*  9 */ {u"&Find...",
             u"Εύ&ρεση..."},
    /* 10 */ {u"&Go To...",
             u"&Μετάβαση..."},
    /* 11 */ {u"Insert Time/&Date",
             u"Εισα&γωγή ημερομηνίας/ώρας"},
    /* 12 */ {u"F&ormat",
             u"&Μορφή"},
    /* 13 */ {u"&Word Wrap",
             u"&Αναδίπλωση κειμένου"},
    /* 14 */ {u"&Font...",
             u"&Γραμματοσειρά..."},
    /* 15 */ {u"&Help",
             u"&Βοήθεια"},
    /* 16 */ {u"&About",
             u"&Σχετικά"},
    /* 17 */ {u"&Language select",
             u"&Επιλογή γλώσσας"},
    /* 18 */ {u"&English",
             u"&Αγγλικά"},
    /* 19 */ {u"&Greek",
             u"&Ελληνικά"},
    /* 20 */ {u"Find",
             u"Εύρεση"},
    /* 21 */ {u"Find &what:",
             u"Εύ&ρεση του:"},
    /* 22 */ {u"&Match case",
             u"Ταίριασμα πε&ζών-κεφαλαίων"},
    /* 23 */ {u"Direction",
             u"Κατεύθυνση"},
    /* 24 */ {u"&Up",
             u"&Πάνω"},
    /* 25 */ {u"&Down",
             u"Κά&τω"},
    /* 26 */ {u"Set Password",
             u"Ορισμός κωδικού"},
    /* 27 */ {u"Here, you can set a password that will be used for encrypting/decrypting the text in the main window. A field left empty keeps its password as it is.",
             u"Εδώ μπορείτε να ορίσετε κωδικό για την (απο)κρυπτογράφηση του κειμένου στο κύριο παράθυρο. Ένα πεδίο που μένει κενό κρατά τον κωδικό του ως έχει."},
    /* 28 */ {u"Note: If the text is encrypted, entering a wrong password, will show other stuff...",
             u"Σημείωση: Αν το κείμενο είναι κρυπτογραφημένο, πληκτρολογώντας λάθος κωδικό, θα εμφανιστούν άλλα..."},
    /* 29 */ {u"Decryption Password",
             u"Κωδικός αποκρυπτογράφησης"},
    /* 30 */ {u"Encryption Password",
             u"Κωδικός κρυπτογράφησης"},
    /* 31 */ {u"Hide password text",
             u"Απόκρυψη κειμένου κωδικών"},
    /* 32 */ {u"You can automate the decryption by making a shortcut to the encrypted file and adding the \"password=\" (with the quotes) and then your password, after the file path.",
             u"Μπορείτε να αυτοματοποιήσετε την αποκρυπτογράφηση, δημιουργώντας μια συντόμευση για το κρυπτογραφημένο αρχείο και προσθέτοντας το κείμενο \"password=\" (με τα εισαγωγικά) και μετά τον κωδικό σας, μετά τη διαδρομή του αρχείου."},
    // Rows 33, 35 and 37 held the password dialog's layout as numbers in text; the dialog now
    // keeps its layout in code. The rows stay, so that every later row keeps its number.
    /* 33 */ {u"675",
             u"855"},
    /* 34 */ {u"Example: \"C:\\hidden text.encr\"",
             u"Παράδειγμα: \"C:\\hidden text.encr\""},
    /* 35 */ {u"4380",
             u"4560"},
    /* 36 */ {u"This way, though, you are exposed to a risk: Anyone who has access to the shortcut, can see the password, which is saved inside the shortcut's properties.",
             u"Έτσι, όμως, υπάρχει κίνδυνος: Όποιος έχει πρόσβαση στη συντόμευση, μπορεί να δει τον κωδικό, ο οποίος είναι αποθηκευμένος μέσα στις ιδιότητες της συντόμευσης."},
    /* 37 */ {u"5820",
             u"6015"},
    /* 38 */ {u"GoTo Line",
             u"Μετάβαση σε γραμμή"},
    /* 39 */ {u"&Line Number:",
             u"&Αριθ. γραμμής:"},
    /* 40 */ {u"Counting...",
             u"Καταμέτρηση..."},
    /* 41 */ {u"Cannot find",
             u"Δε βρέθηκε το"},
    /* 42 */ {u"Line number out of range",
             u"Αριθμός γραμμής εκτός ορίων"},
    /* 43 */ {u"The text in the ",
             u"Το κείμενο στο αρχείο "},
    /* 44 */ {u" file has changed.",
             u" έχει αλλάξει."},
    /* 45 */ {u"Do you want to save the changes?",
             u"Θέλετε να αποθηκευτούν οι αλλαγές;"},
    /* 46 */ {u"Nothing to save.",
             u"Τίποτα προς αποθήκευση."},
    /* 47 */ {u"The specified file is Read-Only.",
             u"Το καθορισμένο αρχείο είναι μόνο για ανάγνωση."},
    /* 48 */ {u"The file ",
             u"Το αρχείο "},
    /* 49 */ {u" does not exist.",
             u" δεν υπάρχει."},
    /* 50 */ {u"File not found",
             u"Το αρχείο δε βρέθηκε"},
    /* 51 */ {u"Unacceptable Character",
             u"Μη αποδεκτός χαρακτήρας"},
    /* 52 */ {u"You can only type a number here.",
             u"Μόνο αριθμοί επιτρέπονται εδώ."},
    /* 53 */ {u"&OK",
             u"&OK"},
    /* 54 */ {u"&Cancel",
             u"Ά&κυρο"},
    /* 55 */ {u"Find &Next",
             u"Εύρεση επ&ομένου"},
    /* 56 */ {u"Open file",
             u"Άνοιγμα αρχείου"},
    /* 57 */ {u"Save file as...",
             u"Αποθήκευση αρχείου ως..."},
    /* 58 */ {u"Text files",
             u"Αρχεία κειμένου"},
    /* 59 */ {u"Encrypted files",
             u"Κρυπτογραφημένα αρχεία"},
    // Asked before a file whose name promises encryption is written without a password.
    /* 60 */ {u"No encryption password is set. The file will be saved as plain text, readable "
             u"by anyone, although its name ends in \".encr\".",
             u"Δεν έχει οριστεί κωδικός κρυπτογράφησης. Το αρχείο θα αποθηκευτεί ως απλό "
             u"κείμενο, αναγνώσιμο από οποιονδήποτε, αν και το όνομά του τελειώνει σε \".encr\"."},
    /* 61 */ {u"Do you want to save it unencrypted?",
             u"Θέλετε να αποθηκευτεί χωρίς κρυπτογράφηση;"},
    // Asked before a document that has a password is written under a name without ".encr".
    /* 62 */ {u"A password is set, but the file's name does not end in \".encr\". The file will "
             u"be saved as plain text, readable by anyone.",
             u"Έχει οριστεί κωδικός, αλλά το όνομα του αρχείου δεν τελειώνει σε \".encr\". Το "
             u"αρχείο θα αποθηκευτεί ως απλό κείμενο, αναγνώσιμο από οποιονδήποτε."},
    /* 63 */ {u"Do you want to save it unencrypted and forget the password?",
             u"Θέλετε να αποθηκευτεί χωρίς κρυπτογράφηση και να ξεχαστεί ο κωδικός;"},
    // Follows a folder's path in double quotes when the command line names a folder.
    /* 64 */ {u" is a folder, not a file.",
             u" είναι φάκελος, όχι αρχείο."},
    // An age file: the password does not open it; it is damaged, cut or of a kind the editor
    // does not open; the description of the "*.age" filter of the file dialogs.
    /* 65 */ {u"The password is wrong.",
             u"Ο κωδικός είναι λάθος."},
    /* 66 */ {u"The file is damaged or is not a complete age file.",
             u"Το αρχείο είναι κατεστραμμένο ή δεν είναι πλήρες αρχείο age."},
    /* 67 */ {u"age files",
             u"Αρχεία age"},
    // A new password for an age file is typed twice: the second box's caption, and the word
    // beside it when the two differ.
    /* 68 */ {u"Confirm password",
             u"Επιβεβαίωση κωδικού"},
    /* 69 */ {u"The passwords do not match.",
             u"Οι κωδικοί δεν ταιριάζουν."},
    // Beside a new age password with a character the code page cannot hold (under row 51).
    /* 70 */ {u"A password for an age file can hold only letters of the Greek and English "
             u"alphabets, digits and signs.",
             u"Ο κωδικός ενός αρχείου age μπορεί να περιέχει μόνο γράμματα του ελληνικού και "
             u"του αγγλικού αλφαβήτου, ψηφία και σύμβολα."},
    // An age file that no password opens (it was made for a key), and one in settings the
    // editor does not open (another version, or a work factor above its limit).
    /* 71 */ {u"This age file is not protected by a password.",
             u"Αυτό το αρχείο age δεν προστατεύεται με κωδικό."},
    /* 72 */ {u"This age file uses settings this program does not support.",
             u"Αυτό το αρχείο age χρησιμοποιεί ρυθμίσεις που δεν υποστηρίζει αυτό το πρόγραμμα."},
    // The document's file was changed by another program since it was opened or saved: on
    // returning to a text without changes of its own, and before a save would overwrite it.
    /* 73 */ {u"Another program has changed this file since it was opened or saved.",
             u"Ένα άλλο πρόγραμμα άλλαξε αυτό το αρχείο από τότε που ανοίχτηκε ή αποθηκεύτηκε."},
    /* 74 */ {u"Do you want to open it again?",
             u"Θέλετε να ανοιχτεί ξανά;"},
    /* 75 */ {u"Do you want to overwrite it? The other program's changes will be lost.",
             u"Θέλετε να αντικατασταθεί; Οι αλλαγές του άλλου προγράμματος θα χαθούν."},
    // Save As gave a name without an extension the chosen type's, and that file exists.
    /* 76 */ {u"This file already exists. Do you want to replace it?",
             u"Αυτό το αρχείο υπάρχει ήδη. Θέλετε να αντικατασταθεί;"},
    // Asked before an age document is saved as ".encr" with its password.
    /* 77 */ {u"This password also protects an age file. An \".encr\" file can be broken: anyone "
             u"who guesses a few characters of its text can read the password from it, and with "
             u"it open the age file.",
             u"Αυτός ο κωδικός προστατεύει και ένα αρχείο age. Ένα αρχείο \".encr\" μπορεί να "
             u"σπάσει: όποιος μαντέψει λίγους χαρακτήρες του κειμένου του μπορεί να διαβάσει από "
             u"αυτό τον κωδικό και με αυτόν να ανοίξει το αρχείο age."},
    /* 78 */ {u"Do you want to choose a new password for the \".encr\" file?",
             u"Θέλετε να επιλέξετε νέο κωδικό για το αρχείο \".encr\";"},
    // In an empty password box that keeps the document's password as it is.
    /* 79 */ {u"(unchanged)",
             u"(αμετάβλητος)"},
    // Beside a new password with a character the code page cannot hold.
    /* 80 */ {u"A password can hold only letters of the Greek and English alphabets, digits and "
             u"signs.",
             u"Ο κωδικός μπορεί να περιέχει μόνο γράμματα του ελληνικού και του αγγλικού "
             u"αλφαβήτου, ψηφία και σύμβολα."},
    // The Edit menu's editing commands, above its other items, and Replace...
    /* 81 */ {u"&Undo",
             u"&Αναίρεση"},
    /* 82 */ {u"R&edo",
             u"Ε&πανάληψη"},
    /* 83 */ {u"Cu&t",
             u"Απο&κοπή"},
    /* 84 */ {u"&Copy",
             u"Α&ντιγραφή"},
    /* 85 */ {u"Pa&ste",
             u"Επικό&λληση"},
    /* 86 */ {u"De&lete",
             u"&Διαγραφή"},
    /* 87 */ {u"Select &All",
             u"&Επιλογή όλων"},
    /* 88 */ {u"&Replace...",
             u"Αντικα&τάσταση..."},
    // The replace dialog; Wrap around (find and replace dialogs); what Replace All reports (%1 is
    // the count) and the caption of its progress.
    /* 89 */ {u"Replace",
             u"Αντικατάσταση"},
    /* 90 */ {u"Re&place with:",
             u"Αντικατάσταση &με:"},
    /* 91 */ {u"&Replace",
             u"Αντικα&τάσταση"},
    /* 92 */ {u"Replace &All",
             u"Αντικατάσταση όλ&ων"},
    /* 93 */ {u"Wrap ar&ound",
             u"Κυκ&λική αναζήτηση"},
    /* 94 */ {u"Occurrences replaced: %1",
             u"Έγιναν αντικαταστάσεις: %1"},
    /* 95 */ {u"Replacing...",
             u"Αντικατάσταση σε εξέλιξη..."},
    // The View menu: zoom for this run, the status bar.
    /* 96 */ {u"&View",
             u"&Προβολή"},
    /* 97 */ {u"&Zoom",
             u"&Ζουμ"},
    /* 98 */ {u"Zoom &In",
             u"&Μεγέθυνση"},
    /* 99 */ {u"Zoom &Out",
             u"&Σμίκρυνση"},
    /* 100 */ {u"&Restore Default Zoom",
             u"&Επαναφορά προεπιλεγμένου ζουμ"},
    /* 101 */ {u"&Status Bar",
             u"&Γραμμή κατάστασης"},
    // File > Recent: the last files, Clear, and whether ".encr" and age files are kept in it.
    /* 102 */ {u"&Recent",
             u"&Πρόσφατα"},
    /* 103 */ {u"&Clear",
             u"&Καθαρισμός"},
    /* 104 */ {u"Remember &encrypted files in Recent",
             u"&Απομνημόνευση κρυπτογραφημένων αρχείων στα Πρόσφατα"},
    /* 105 */ {u"(empty)",
             u"(κενό)"},
    // The status bar: caret (%1 line, %2 column), selection length, format, encryption.
    /* 106 */ {u"Ln %1, Col %2",
             u"Γρ %1, Στ %2"},
    /* 107 */ {u"%1 selected",
             u"Επιλεγμένοι: %1"},
    /* 108 */ {u"Plain text",
             u"Απλό κείμενο"},
    /* 109 */ {u"age, armored",
             u"age, σε μορφή ASCII"},
    /* 110 */ {u"Encrypted",
             u"Κρυπτογραφημένο"},
    /* 111 */ {u"Not encrypted",
             u"Μη κρυπτογραφημένο"},
    // While an age file is written (the window stays usable) and while one is opened (with a
    // Cancel button once it takes a while).
    /* 112 */ {u"Encrypting…",
             u"Κρυπτογράφηση…"},
    /* 113 */ {u"Decrypting…",
             u"Αποκρυπτογράφηση…"},
    // Before an age file whose password needs more than 4 GB of memory is opened (under the
    // path, Yes or No).
    /* 114 */ {u"Opening this age file needs more than 4 GB of memory and may take a minute or "
             u"more. Open it anyway?",
             u"Το άνοιγμα αυτού του αρχείου age χρειάζεται περισσότερα από 4 GB μνήμης και "
             u"μπορεί να διαρκέσει ένα λεπτό ή περισσότερο. Να ανοίξει παρ' όλα αυτά;"},
    // The text area's name for screen readers, which say its role ("text") after it: a name
    // that is not that word again.
    /* 115 */ {u"Document",
             u"Έγγραφο"},
    // Locking a document: File > Lock, the lock panel, and the times after which a document
    // locks and the clipboard is cleared.
    /* 116 */ {u"&Lock",
             u"&Κλείδωμα"},
    /* 117 */ {u"Locked",
             u"Κλειδωμένο"},
    /* 118 */ {u"&Unlock",
             u"&Ξεκλείδωμα"},
    /* 119 */ {u"Password:",
             u"Κωδικός:"},
    /* 120 */ {u"The document is locked. Unlock it to save it.",
             u"Το έγγραφο είναι κλειδωμένο. Ξεκλειδώστε το για να αποθηκευτεί."},
    /* 121 */ {u"Lock &After",
             u"Κλεί&δωμα μετά από"},
    /* 122 */ {u"&Never",
             u"&Ποτέ"},
    /* 123 */ {u"1 minute",
             u"1 λεπτό"},
    /* 124 */ {u"%1 minutes",
             u"%1 λεπτά"},
    /* 125 */ {u"Clear Clip&board After",
             u"Καθαρισμός &προχείρου μετά από"},
    /* 126 */ {u"%1 seconds",
             u"%1 δευτερόλεπτα"},
    // Format > Encoding: its submenus (their items are the encodings' names, the same in both
    // languages), the question before a changed text is read in another encoding (%1), and the
    // message when a text cannot be converted to one.
    /* 127 */ {u"&Encoding",
             u"&Κωδικοποίηση"},
    /* 128 */ {u"&Reopen As",
             u"&Επανάνοιγμα ως"},
    /* 129 */ {u"&Convert To",
             u"&Μετατροπή σε"},
    /* 130 */ {u"&New Documents",
             u"&Νέα έγγραφα"},
    /* 131 */ {u"The text has changes. Its bytes, the changes included, will be read as %1, "
             u"and characters typed may read as others. Go on?",
             u"Το κείμενο έχει αλλαγές. Τα byte του, μαζί με τις αλλαγές, θα διαβαστούν ως %1 "
             u"και οι χαρακτήρες που πληκτρολογήθηκαν μπορεί να εμφανιστούν διαφορετικοί. "
             u"Να συνεχιστεί;"},
    /* 132 */ {u"The text holds characters that %1 cannot hold. It was not converted.",
             u"Το κείμενο περιέχει χαρακτήρες που δεν χωρούν στην κωδικοποίηση %1. Δεν "
             u"μετατράπηκε."},
    // The bar over the text when typed or pasted text holds characters Windows-1253 lacks.
    /* 133 */ {u"Windows-1253 cannot hold the characters typed. Switch this document to UTF-8?",
             u"Η κωδικοποίηση Windows-1253 δεν μπορεί να περιέχει τους χαρακτήρες που "
             u"πληκτρολογήθηκαν. Να μετατραπεί το έγγραφο σε UTF-8;"},
    /* 134 */ {u"&Switch to UTF-8",
             u"&Μετατροπή σε UTF-8"},
    /* 135 */ {u"&Keep Windows-1253",
             u"&Διατήρηση Windows-1253"},
    /* 136 */ {u"&Line Ends",
             u"&Τέλη γραμμών"},
    /* 137 */ {u"&1 Windows (CR LF)",
             u"&1 Windows (CR LF)"},
    /* 138 */ {u"&2 Unix (LF)",
             u"&2 Unix (LF)"},
    /* 139 */ {u"&3 Classic Mac (CR)",
             u"&3 Παλιό Mac (CR)"},
    /* 140 */ {u"Mixed line ends",
             u"Μικτά τέλη γραμμών"},
    // While a large file is read after its first screen shows (the share read so far).
    /* 141 */ {u"Loading… %1%",
             u"Φόρτωση… %1%"},
    // The progress windows of a save and of a search that take longer than half a second.
    /* 142 */ {u"Saving…",
             u"Αποθήκευση…"},
    /* 143 */ {u"Finding…",
             u"Αναζήτηση…"},
    // A lock that cannot complete (scrypt finds no memory for the key that protects the lock's
    // own key; %1 is the MiB it needs) and what the user may choose then; an unlock that finds
    // the locked memory changed, and one without memory for scrypt.
    /* 144 */ {u"The document could not be locked: there is not enough memory to protect the "
             u"lock's key (it needs %1 MiB).",
             u"Δεν ήταν δυνατό να κλειδωθεί το έγγραφο: δεν υπάρχει αρκετή μνήμη για την "
             u"προστασία του κλειδιού του κλειδώματος (χρειάζονται %1 MiB)."},
    /* 145 */ {u"The text stays hidden. Retry to try again, or Cancel to show the text again "
             u"without a lock.",
             u"Το κείμενο μένει κρυμμένο. Πατήστε Επανάληψη για να δοκιμάσετε ξανά ή Άκυρο για "
             u"να εμφανιστεί ξανά το κείμενο χωρίς κλείδωμα."},
    /* 146 */ {u"The locked document's memory was changed while it was locked: it is damaged "
             u"or was tampered with. Nothing of it can be given back, so it stays locked. Close "
             u"it without saving and open the file again.",
             u"Η μνήμη του κλειδωμένου εγγράφου άλλαξε όσο ήταν κλειδωμένο: έχει καταστραφεί ή "
             u"αλλοιωθεί. Τίποτα από αυτό δεν μπορεί να επιστραφεί, γι' αυτό μένει κλειδωμένο. "
             u"Κλείστε το χωρίς αποθήκευση και ανοίξτε ξανά το αρχείο."},
    /* 147 */ {u"The document could not be unlocked: there is not enough memory to check the "
             u"password (it needs %1 MiB). It stays locked; close other programs and try again.",
             u"Δεν ήταν δυνατό να ξεκλειδωθεί το έγγραφο: δεν υπάρχει αρκετή μνήμη για τον "
             u"έλεγχο του κωδικού (χρειάζονται %1 MiB). Μένει κλειδωμένο· κλείστε άλλα "
             u"προγράμματα και δοκιμάστε ξανά."},
    // What screen readers read after the encoding bar's question: the keys that reach its
    // buttons from the text (%1 and %2, such as Alt+S).
    /* 148 */ {u"%1 switches to UTF-8, %2 keeps Windows-1253.",
             u"Το %1 μετατρέπει σε UTF-8, το %2 διατηρεί τα Windows-1253."},
    // Where the status bar is short of room: the selection's length and mixed line ends in
    // fewer words (the number stays whole).
    /* 149 */ {u"Sel %1",
             u"Επιλ. %1"},
    /* 150 */ {u"Mixed",
             u"Μικτά"},
    // The status bar while typing goes over the characters after the caret (Insert), and what a
    // screen reader and the tooltip call it.
    /* 151 */ {u"OVR",
             u"ΑΝΤ"},
    /* 152 */ {u"Overwrite: typing replaces the characters after the caret (Insert switches it "
               u"off)",
             u"Αντικατάσταση: η πληκτρολόγηση αντικαθιστά τους χαρακτήρες μετά τον δρομέα (το "
             u"Insert την απενεργοποιεί)"},
    // The Open dialog's file type that lists every file, whatever its name.
    /* 153 */ {u"All files",
             u"Όλα τα αρχεία"},
};

struct Table {
  std::array<std::array<QString, 2>, kLangRowCount> cells;
  Table() {
    for (int r = 0; r < kLangRowCount; ++r) {
      cells[r][kEnglish] = QString::fromUtf16(kRows[r].english);
      cells[r][kGreek] = QString::fromUtf16(kRows[r].greek);
    }
  }
};

}  // namespace

const QString& LangText(int row, int language) {
  static const Table table;
  Q_ASSERT(row >= 0 && row < kLangRowCount);
  return table.cells[row][language == kGreek ? kGreek : kEnglish];
}

}  // namespace kestrove
