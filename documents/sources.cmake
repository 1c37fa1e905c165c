# Invoices and reports: the PDF page, the documents drawn on it, and the
# window methods that make, save and open them.
hl_core(pdf_page.cpp document_settings.cpp invoice.cpp reports.cpp)
hl_ui(save_document.cpp document_face.cpp invoice_window.cpp reports_window.cpp)
